// A small strict JSON reader for the tests of the tools: objects keep their keys in
// order, so a test can check the order the tool promises. Anything that is not JSON makes
// the whole reading fail.
#pragma once

#include <cctype>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korventa::teste {

struct ValorJson {
    enum class Tipo { nulo, booleano, numero, texto, lista, objeto } tipo = Tipo::nulo;
    std::string texto; // a string's value, or a number as written
    bool booleano = false;
    std::vector<ValorJson> itens;   // lista; objeto: the values, in order
    std::vector<std::string> nomes; // objeto: the keys, in order

    const ValorJson* membro(std::string_view chave) const {
        for (std::size_t i = 0; i < nomes.size(); ++i)
            if (nomes[i] == chave) return &itens[i];
        return nullptr;
    }
    const std::vector<std::string>& chaves() const { return nomes; }
    long inteiro() const { return tipo == Tipo::numero ? std::stol(texto) : -999999; }
};

class LeitorJson {
public:
    explicit LeitorJson(std::string_view s) : s_(s) {}

    // The whole text as one value; false when it is not exactly one JSON value.
    bool ler(ValorJson& v) {
        if (!valor(v)) return false;
        branco();
        return p_ == s_.size();
    }

private:
    void branco() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    bool literal(std::string_view l) {
        if (s_.substr(p_, l.size()) != l) return false;
        p_ += l.size();
        return true;
    }
    bool texto(std::string& r) {
        if (p_ >= s_.size() || s_[p_] != '"') return false;
        ++p_;
        while (p_ < s_.size() && s_[p_] != '"') {
            const auto c = static_cast<unsigned char>(s_[p_]);
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++p_ >= s_.size()) return false;
                const char e = s_[p_];
                if (e == 'u') {
                    if (p_ + 4 >= s_.size()) return false;
                    const unsigned u = static_cast<unsigned>(
                        std::stoul(std::string(s_.substr(p_ + 1, 4)), nullptr, 16));
                    r += u < 0x80 ? static_cast<char>(u) : '?';
                    p_ += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    r += e;
                } else if (e == 'n') {
                    r += '\n';
                } else if (e == 't') {
                    r += '\t';
                } else {
                    return false;
                }
            } else {
                r += static_cast<char>(c);
            }
            ++p_;
        }
        if (p_ >= s_.size()) return false;
        ++p_;
        return true;
    }
    bool numero(std::string& r) {
        const std::size_t inicio = p_;
        if (p_ < s_.size() && s_[p_] == '-') ++p_;
        const std::size_t digitos = p_;
        while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        if (p_ == digitos) return false;
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        }
        r = std::string(s_.substr(inicio, p_ - inicio));
        return true;
    }
    bool valor(ValorJson& v) {
        branco();
        if (p_ >= s_.size()) return false;
        const char c = s_[p_];
        if (c == '{') {
            v.tipo = ValorJson::Tipo::objeto;
            ++p_;
            branco();
            if (p_ < s_.size() && s_[p_] == '}') return ++p_, true;
            for (;;) {
                branco();
                std::string k;
                if (!texto(k)) return false;
                branco();
                if (!literal(":")) return false;
                ValorJson m;
                if (!valor(m)) return false;
                v.nomes.push_back(std::move(k));
                v.itens.push_back(std::move(m));
                branco();
                if (literal("}")) return true;
                if (!literal(",")) return false;
            }
        }
        if (c == '[') {
            v.tipo = ValorJson::Tipo::lista;
            ++p_;
            branco();
            if (p_ < s_.size() && s_[p_] == ']') return ++p_, true;
            for (;;) {
                ValorJson m;
                if (!valor(m)) return false;
                v.itens.push_back(std::move(m));
                branco();
                if (literal("]")) return true;
                if (!literal(",")) return false;
            }
        }
        if (c == '"') {
            v.tipo = ValorJson::Tipo::texto;
            return texto(v.texto);
        }
        if (literal("true") || literal("false")) {
            v.tipo = ValorJson::Tipo::booleano;
            v.booleano = s_[p_ - 1] == 'e' && s_[p_ - 2] == 'u';
            return true;
        }
        if (literal("null")) return true;
        v.tipo = ValorJson::Tipo::numero;
        return numero(v.texto);
    }

    std::string_view s_;
    std::size_t p_ = 0;
};

} // namespace korventa::teste
