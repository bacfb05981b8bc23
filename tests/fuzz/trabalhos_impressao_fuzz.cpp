// The print jobs over small records: arbitrary bytes as the report template library, a
// few operations, job positions and personnel rows (now and then about a page's worth),
// pages printed at both densities on a printer that comes and goes, and F10 pressed in
// the middle. Whatever the bytes, nothing may crash or write outside a buffer, every page
// that went out ends with its closing bytes, and a job that ended in order ended with a
// form feed after a whole page.
//
// Input: a 16-bit little-endian length L, then L bytes of library (none: the program's own
// RELATOR.LKD), then the operations.
#include "estado/sistema.hpp"
#include "leitor_fuzz.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "plataforma/teclas.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "relatorio/cabecalho.hpp"
#include "relatorio/impressao_pagina.hpp"
#include "relatorio/trabalhos_impressao.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace korventa;
using fuzz::Leitor;

// What every page ends with: the last line's return and the line spacing put back.
constexpr std::array<std::uint8_t, 8> fechoPagina{0x1E, '0', 0x0D, 0x0A, 0x1B, 'A', 0x0D, 0x0A};
constexpr std::uint8_t avancoFolha = 0x0C;

bool terminaCom(std::span<const std::uint8_t> b, std::span<const std::uint8_t> fim) {
    return b.size() >= fim.size() && std::equal(fim.begin(), fim.end(), b.end() - fim.size());
}

// A text from the input, cut to the room of the record's string it goes into.
struct Texto {
    std::string t;
    template <std::size_t N> operator TextoCurto<N>() const { return TextoCurto<N>(t); }
};
Texto texto(Leitor& l) {
    return {l.texto()};
}

// A few rows, or now and then about a page's worth of them (a page lists 50).
int quantas(Leitor& l, int poucas) {
    const std::uint8_t b = l.byte();
    return b < 240 ? b % (poucas + 1) : 42 + (b - 240);
}

template <std::size_t N> void tabelaPessoal(TabelaPessoal<N>& t, Leitor& l) {
    t.ultimaUsada = l.byte() % (N + 4); // a little past the table, which the jobs bound
    const std::uint32_t usadas = static_cast<std::uint32_t>(l.palavra() | l.palavra() << 16);
    for (std::size_t i = 1; i <= N; ++i) {
        t.usada[i] = ((usadas >> (i % 32)) & 1) != 0;
        t.linhas[i] = {static_cast<std::uint16_t>(i % 8), static_cast<std::uint8_t>(i)};
    }
    for (std::size_t i = 1; i <= std::min<std::size_t>(t.ultimaUsada, N); ++i) {
        if (t.usada[i]) t.linhas[i] = {static_cast<std::uint16_t>(l.byte() % 8), l.byte()};
    }
}

// The records the jobs print, from the input; job-position codes are small so that the
// names are found.
void registros(Sistema& s, Leitor& l) {
    LinhaMontagem& linha = s.linha;
    linha.nomeLinha = texto(l);
    linha.cabecalho.dia = l.byte();
    linha.cabecalho.mes = l.byte();
    linha.cabecalho.ano = l.byte();
    linha.cabecalho.usuario = texto(l);
    linha.numOperacoes = static_cast<std::uint8_t>(quantas(l, 6));
    std::uint8_t posto = 1;
    for (int i = 1; i <= linha.numOperacoes; ++i) {
        Operacao& o = linha.operacoes[i];
        o.descricao = texto(l);
        o.codigoCargo = l.byte() % 8;
        o.classe = texto(l);
        o.zona = l.byte();
        o.zonaAlternativa = l.byte();
        o.referencia = l.palavra();
        o.tempo = l.real();
        o.numPrecedencias = l.byte() % 18;
        for (int k = 1; k <= std::min<int>(o.numPrecedencias, maxPrecedencias); ++k)
            o.precedencias[k] = l.byte();
        LinhaResultado& r = s.resultado.linhas[i];
        posto = static_cast<std::uint8_t>(posto + l.byte() % 2);
        r.posto = posto;
        r.operacao = static_cast<std::uint8_t>(i);
        r.descricao = o.descricao;
        r.codigoCargo = o.codigoCargo;
        r.operadores = l.byte();
        r.classe = o.classe;
        r.referencia = o.referencia;
        r.ociosidade = l.real();
        r.aproveitamento = l.real();
    }
    ListaCargos& cargos = s.listaCargos;
    cargos.quantidade = static_cast<std::uint16_t>(quantas(l, 5));
    cargos.cabecalho.dia = l.byte();
    cargos.cabecalho.mes = l.byte();
    cargos.cabecalho.ano = l.byte();
    cargos.cabecalho.texto = texto(l);
    for (int i = 1; i <= cargos.quantidade; ++i) {
        cargos.cargos[i].codigo = l.byte() % 8;
        cargos.cargos[i].nome = texto(l);
    }
    ResumoPessoal& resumo = s.resumoPessoal;
    resumo.numEntradas = static_cast<std::uint16_t>(quantas(l, 4));
    for (int i = 1; i <= resumo.numEntradas; ++i)
        resumo.entradas[i] = {static_cast<std::uint16_t>(l.byte() % 8), l.byte()};
    tabelaPessoal(s.tabelaNP, l);
    tabelaPessoal(s.tabelaFaltas, l);
    tabelaPessoal(s.tabelaIndireto, l);
    ParametrosBalanceamento& p = s.parametros;
    p.dia = l.byte();
    p.mes = l.byte();
    p.ano = l.byte();
    p.texto = texto(l);
    p.volumeProducao = l.palavra();
    p.tempoDisponivel = l.palavra();
    p.tentativas = l.palavra();
    ResultadoBalanceamento& r = s.resultado;
    r.numeroPostos = posto;
    r.tempoCiclo = l.real();
    r.tempoGargalo = l.real();
    r.capacidade = l.palavra();
    TotaisPessoal& t = s.totaisPessoal;
    t.totalDireto = l.palavra();
    t.pessoalIndireto = l.palavra();
    t.producaoPorPessoa = l.real();
    t.perdaBalanceamento = l.real();
    const std::uint8_t opcoes = l.byte();
    s.configuracao.imprimirOperacoes = (opcoes & 1) != 0;
    s.configuracao.imprimirResumoPessoal = (opcoes & 2) != 0;
    s.configuracao.imprimirTotaisPessoal = (opcoes & 4) != 0;
    s.editadoIndireto = (opcoes & 8) != 0;
}

// One job, from a fresh state; its state at the end.
int trabalho(Sistema& s, Leitor& l) {
    TrabalhoImpressao t;
    switch (l.byte() % 9) {
    case 0: relatorioLinha(s, t, true); break;
    case 1: relatorioLinha(s, t, false); break;
    case 2: relatorioCargos(s, t); break;
    case 3: relatorioResumo(s, t); break;
    case 4: relatorioTotaisPessoal(s, t); break;
    case 5: relatorioPessoal(s, t); break;
    case 6: relatorioIndireto(s, t); break;
    case 7: relatorioPostos(s, t); break;
    default: relatorioBalanceamento(s, t); break;
    }
    if (t.estado != impressaoEmOrdem && t.estado != impressaoComErro &&
        t.estado != impressoraIndisponivel && t.estado != impressaoAbortada) {
        std::abort();
    }
    return t.estado;
}

void operar(Sistema& s, plataforma::PlataformaMemoria& p, Leitor& l) {
    while (!l.fim()) {
        const Densidade densidade = (l.byte() & 1) ? Densidade::dupla : Densidade::simples;
        switch (l.byte() % 8) {
        case 0: selecionarModelo(s, l.byte() % 10 - 1); break;
        case 1: {
            const bool ok = imprimirPagina(s, densidade);
            if (ok && !terminaCom(p.bytesImpressora(), fechoPagina)) std::abort();
            break;
        }
        case 2: imprimirCabecalho(s, densidade); break;
        case 3: p.agendarImpressora(p.agora() + l.byte() * 250u, (l.byte() & 3) != 0); break;
        case 4: p.teclar(tecla::f10, p.agora() + l.byte() * 250u); break;
        case 5: registros(s, l); break;
        case 6: {
            const std::size_t antes = p.bytesImpressora().size();
            const int estado = trabalho(s, l);
            // A job in order that sent anything ended with a whole page and its form feed.
            const auto& b = p.bytesImpressora();
            if (estado == impressaoEmOrdem && b.size() > antes &&
                (b.back() != avancoFolha ||
                 !terminaCom(std::span(b).first(b.size() - 1), fechoPagina))) {
                std::abort();
            }
            break;
        }
        default: {
            // Another library, from the rest of the input.
            const auto b = l.bytes(l.palavra());
            carregarBytesRelatorios(s, b);
            break;
        }
        }
    }
}

// The program's own library, read once: the jobs print the pages users get.
const std::vector<std::uint8_t>& bibliotecaDoPrograma() {
    static const std::vector<std::uint8_t> bytes = [] {
        plataforma::PlataformaMemoria p;
        auto r = p.lerArquivoInteiro(KORVENTA_RELATOR_LKD, 1u << 20);
        if (r.erroAbertura != 0 || r.erroLeitura != 0) std::abort();
        return std::move(r.bytes);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bibliotecaDoPrograma();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    Leitor entrada({dados, tamanho});
    const std::size_t comprimento = entrada.palavra();
    const auto biblioteca = entrada.bytes(comprimento);
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    carregarBytesRelatorios(*s, biblioteca.empty() ? bibliotecaDoPrograma() : biblioteca);
    plataforma::executarRoteiro(p, [&] { operar(*s, p, entrada); });
    return 0;
}
