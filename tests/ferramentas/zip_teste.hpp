// A workbook opened back: the members of a zip file by name, inflated with zlib, and the
// cells of a sheet's XML with their shared strings resolved, for the tests of --xlsx.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>

namespace korventa::teste {

inline std::uint32_t le(const std::string& b, std::size_t p, int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = v << 8 | static_cast<unsigned char>(b[p + static_cast<std::size_t>(k)]);
    return v;
}

// Every member, stored or deflated, from the central directory; empty when the file is no
// zip or a member does not inflate.
inline std::map<std::string, std::string> lerZip(const std::string& b) {
    std::map<std::string, std::string> r;
    if (b.size() < 22) return r;
    std::size_t fim = b.size() - 22;
    while (fim > 0 && le(b, fim, 4) != 0x06054b50) --fim;
    if (le(b, fim, 4) != 0x06054b50) return r;
    const std::uint32_t membros = le(b, fim + 10, 2);
    std::size_t p = le(b, fim + 16, 4);
    for (std::uint32_t m = 0; m < membros; ++m) {
        if (p + 46 > b.size() || le(b, p, 4) != 0x02014b50) return {};
        const std::uint32_t metodo = le(b, p + 10, 2);
        const std::uint32_t comprimido = le(b, p + 20, 4);
        const std::uint32_t tamanho = le(b, p + 24, 4);
        const std::uint32_t nome = le(b, p + 28, 2);
        const std::uint32_t extra = le(b, p + 30, 2);
        const std::uint32_t comentario = le(b, p + 32, 2);
        const std::uint32_t local = le(b, p + 42, 4);
        const std::string nomeMembro = b.substr(p + 46, nome);
        p += 46 + nome + extra + comentario;
        const std::size_t dados = local + 30 + le(b, local + 26, 2) + le(b, local + 28, 2);
        if (dados + comprimido > b.size()) return {};
        std::string conteudo;
        if (metodo == 0) {
            conteudo = b.substr(dados, comprimido);
        } else if (metodo == 8) {
            conteudo.resize(tamanho);
            z_stream z{};
            if (inflateInit2(&z, -15) != Z_OK) return {};
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + dados));
            z.avail_in = comprimido;
            z.next_out = reinterpret_cast<Bytef*>(conteudo.data());
            z.avail_out = tamanho;
            const int e = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (e != Z_STREAM_END || z.total_out != tamanho) return {};
        } else {
            return {};
        }
        r[nomeMembro] = conteudo;
    }
    return r;
}

inline std::string desfazerEntidades(std::string s) {
    const std::pair<const char*, const char*> ents[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [de, para] : ents) {
        for (std::size_t i = s.find(de); i != std::string::npos; i = s.find(de, i + 1))
            s.replace(i, std::string(de).size(), para);
    }
    return s;
}

struct Celula {
    std::string valor; // a number as written, or the text
    bool texto = false;
    int estilo = 0; // the s attribute: the index of its format
};

// The cells of a sheet by reference ("B3"), shared strings resolved.
inline std::map<std::string, Celula> celulas(const std::string& folha,
                                             const std::string& compartilhadas) {
    std::vector<std::string> textos;
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(compartilhadas.begin(), compartilhadas.end(), si);
         it != std::sregex_iterator(); ++it)
        textos.push_back(desfazerEntidades((*it)[1]));
    std::map<std::string, Celula> r;
    const std::regex c("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>");
    const std::regex s("s=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(folha.begin(), folha.end(), c);
         it != std::sregex_iterator(); ++it) {
        Celula x;
        const std::string atributos = (*it)[2];
        x.texto = atributos.find("t=\"s\"") != std::string::npos;
        std::smatch m;
        if (std::regex_search(atributos, m, s)) x.estilo = std::stoi(m[1]);
        x.valor = (*it)[3];
        if (x.texto) x.valor = textos.at(std::stoul(x.valor));
        r[(*it)[1]] = x;
    }
    return r;
}

} // namespace korventa::teste
