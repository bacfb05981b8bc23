#include "linha/formato_linha.hpp"

#include "nucleo/bytes.hpp"

#include <algorithm>
#include <memory>

namespace korventa {

void codificarCabecalhoLinha(const CabecalhoLinha& c, std::uint8_t* d) {
    d[0] = c.dia;
    d[1] = c.mes;
    d[2] = c.ano;
    c.usuario.gravar(d + 3);
}

CabecalhoLinha decodificarCabecalhoLinha(const std::uint8_t* o) {
    CabecalhoLinha c;
    c.dia = o[0];
    c.mes = o[1];
    c.ano = o[2];
    c.usuario.ler(o + 3);
    return c;
}

void codificarOperacao(const Operacao& op, std::uint8_t* d) {
    op.descricao.gravar(d);
    gravarU16(d + 36, op.codigoCargo);
    op.classe.gravar(d + 38);
    d[41] = op.zona;
    d[42] = op.zonaAlternativa;
    gravarU16(d + 43, op.referencia);
    const Real48::Bytes t = op.tempo.bytes();
    std::copy(t.begin(), t.end(), d + 45);
    d[51] = op.numPrecedencias;
    for (int k = 1; k <= maxPrecedencias; ++k) d[51 + k] = op.precedencias[k];
}

Operacao decodificarOperacao(const std::uint8_t* o) {
    Operacao op;
    op.descricao.ler(o);
    op.codigoCargo = lerU16(o + 36);
    op.classe.ler(o + 38);
    op.zona = o[41];
    op.zonaAlternativa = o[42];
    op.referencia = lerU16(o + 43);
    op.tempo = Real48::deBytes(o + 45);
    op.numPrecedencias = std::min<std::uint8_t>(o[51], maxPrecedencias);
    for (int k = 1; k <= maxPrecedencias; ++k) op.precedencias[k] = o[51 + k];
    return op;
}

std::vector<std::uint8_t> imagemLinha(const CabecalhoLinha& c, const TabelaOperacoes& ops,
                                      int numOperacoes) {
    const int n = std::clamp(numOperacoes, 0, maxOperacoes);
    // The filler belongs to the first operation's record: a line of none is its header.
    std::vector<std::uint8_t> img(
        n == 0 ? tamanhoCabecalhoLinha : tamanhoOperacao * static_cast<std::size_t>(n + 1), 0);
    codificarCabecalhoLinha(c, img.data());
    for (int i = 1; i <= n; ++i) {
        codificarOperacao(ops[i], &img[tamanhoOperacao * static_cast<std::size_t>(i)]);
    }
    return img;
}

ConteudoLinha lerImagemLinha(std::span<const std::uint8_t> img, TabelaOperacoes& ops) {
    ConteudoLinha r;
    if (img.size() < tamanhoCabecalhoLinha) return r;
    r.valido = true;
    r.cabecalho = decodificarCabecalhoLinha(img.data());
    const std::size_t registros = img.size() / tamanhoOperacao; // record 0 is the header
    const std::size_t n = registros == 0 ? 0 : std::min<std::size_t>(registros - 1, maxOperacoes);
    r.registrosIgnorados = (img.size() % tamanhoOperacao != 0 && img.size() > tamanhoOperacao) ||
                           (registros > 0 && registros - 1 > maxOperacoes);
    for (std::size_t i = 1; i <= n; ++i) ops[i] = decodificarOperacao(&img[tamanhoOperacao * i]);
    r.numOperacoes = static_cast<int>(n);
    return r;
}

std::vector<std::uint8_t> imagemGravacao(const LinhaMontagem& linha) {
    CabecalhoLinha cab = linha.cabecalho;
    cab.usuario = TextoCurto<25>(linha.cabecalho.usuario.vista());
    auto ops = std::make_unique<TabelaOperacoes>();
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    for (int i = 1; i <= n; ++i) {
        const Operacao& o = linha.operacoes[i];
        Operacao& c = (*ops)[i];
        c = o;
        c.descricao = TextoCurto<35>(o.descricao.vista());
        c.classe = TextoCurto<2>(o.classe.vista());
        for (int k = std::min<int>(o.numPrecedencias, maxPrecedencias) + 1; k <= maxPrecedencias;
             ++k) {
            c.precedencias[k] = 0;
        }
    }
    return imagemLinha(cab, *ops, n);
}

} // namespace korventa
