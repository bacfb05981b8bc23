#include "plataforma/caminhos.hpp"

#include "plataforma/plataforma.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace korventa::plataforma {

namespace {

bool existe(const std::string& caminho) {
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) == 0;
}

// The entry of `diretorio` whose name is `componente` without case, or `componente`.
std::string entradaCorrespondente(const std::string& diretorio, const std::string& componente) {
    const std::string base = diretorio.empty() ? std::string(".") : diretorio;
    if (existe(base + "/" + componente)) return componente;
    DIR* d = ::opendir(base.c_str());
    if (d == nullptr) return componente;
    std::string escolhido;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nome = e->d_name;
        if (!iguaisSemCaixa(nome, componente)) continue;
        if (escolhido.empty() || nome < escolhido) escolhido = nome;
    }
    ::closedir(d);
    return escolhido.empty() ? componente : escolhido;
}

// Glob matching with backtracking to the last '*'.
bool casaGlob(std::string_view nome, std::string_view padrao) {
    std::size_t n = 0, p = 0;
    std::size_t estrela = std::string_view::npos, retorno = 0;
    while (n < nome.size()) {
        if (p < padrao.size() && padrao[p] == '*') {
            estrela = p++;
            retorno = n;
        } else if (p < padrao.size() &&
                   (padrao[p] == '?' || minusculaAscii(padrao[p]) == minusculaAscii(nome[n]))) {
            ++p;
            ++n;
        } else if (estrela != std::string_view::npos) {
            p = estrela + 1;
            n = ++retorno;
        } else {
            return false;
        }
    }
    while (p < padrao.size() && padrao[p] == '*') ++p;
    return p == padrao.size();
}

} // namespace

std::string caminhoPosix(std::string_view digitado) {
    const bool temUnidade =
        digitado.size() >= 2 && digitado[1] == ':' &&
        ((digitado[0] >= 'A' && digitado[0] <= 'Z') || (digitado[0] >= 'a' && digitado[0] <= 'z'));
    if (temUnidade) digitado.remove_prefix(2);
    std::string s(digitado);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    return s;
}

std::string resolverCaminho(std::string_view digitado) {
    const std::string p = caminhoPosix(digitado);
    if (p.empty()) return p;
    std::vector<std::string> componentes;
    std::size_t i = 0;
    while (i < p.size()) {
        const std::size_t barra = p.find('/', i);
        const std::size_t fim = barra == std::string::npos ? p.size() : barra;
        if (fim > i) componentes.emplace_back(p.substr(i, fim - i));
        i = fim + 1;
    }
    std::string atual = p.front() == '/' ? "/" : "";
    for (std::size_t k = 0; k < componentes.size(); ++k) {
        const std::string& c = componentes[k];
        if (c == "." || c == "..") {
            atual += c;
        } else {
            // A directory that does not exist leaves the rest as given: the open then fails.
            atual += entradaCorrespondente(atual, c);
        }
        if (k + 1 < componentes.size()) atual += '/';
    }
    if (p.back() == '/' && !componentes.empty()) atual += '/';
    return atual;
}

bool casaPadrao(std::string_view nome, std::string_view padrao) {
    if (casaGlob(nome, padrao)) return true;
    if (padrao.size() >= 2 && padrao.substr(padrao.size() - 2) == ".*" &&
        nome.find('.') == std::string_view::npos) {
        return casaGlob(nome, padrao.substr(0, padrao.size() - 2));
    }
    return false;
}

Caminho dividirCaminho(std::string_view digitado) {
    Caminho c;
    std::string p = caminhoPosix(digitado);
    const std::size_t barra = p.rfind('/');
    if (barra != std::string::npos) {
        c.diretorio = p.substr(0, barra + 1);
        p.erase(0, barra + 1);
    }
    // "." and ".." name directories, not a file with an extension.
    if (p == "." || p == "..") {
        c.diretorio += p + "/";
        return c;
    }
    const std::size_t ponto = p.rfind('.');
    if (ponto == std::string::npos) {
        c.nome = p;
    } else {
        c.nome = p.substr(0, ponto);
        c.extensao = p.substr(ponto);
    }
    return c;
}

} // namespace korventa::plataforma
