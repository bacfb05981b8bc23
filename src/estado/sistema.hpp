// Sistema: everything that exists once for the run.
//
// The flags that tell the menu options what is available, today's date and the records of
// every subsystem live here, with the screen framework's context, created at start-up and
// passed by reference to the operations. Only the owning subsystem writes a
// record; the others read it.
#pragma once

#include "balanceamento/registros.hpp"
#include "cargos/registros.hpp"
#include "config/registros.hpp"
#include "linha/registros.hpp"
#include "nucleo/datas.hpp"
#include "relatorio/registros.hpp"
#include "telas/contexto.hpp"

#include <array>
#include <cstdint>

namespace korventa {

// A date as the system keeps it: day, month, year modulo 100.
struct DataSistema {
    std::uint8_t dia = 0;
    std::uint8_t mes = 0;
    std::uint8_t ano = 0;
};

// The screen framework's context (the platform, the colour table and the framework's own
// state) is part of Sistema, so every operation that has the Sistema has the screen too.
struct Sistema : ContextoTelas {
    explicit Sistema(plataforma::Plataforma& p);
    Sistema(const Sistema&) = delete;
    Sistema& operator=(const Sistema&) = delete;

    // Flags: all false at start-up.
    bool configuracaoEncontrada = false;
    bool cargosDisponiveis = false;
    bool linhaDisponivel = false;
    bool resultadoDisponivel = false;
    bool editadoNP = false;
    bool editadoIndireto = false;
    bool editadoFaltas = false;

    DataSistema dataAtual;

    Configuracao configuracao;
    ListaCargos listaCargos;
    LinhaMontagem linha;
    ResultadoBalanceamento resultado;

    // Balancing: the parameters, what the last run left behind, and the staffing figures of
    // the result (balanceamento/registros.hpp).
    ParametrosBalanceamento parametros;
    ExecucaoBalanceamento execucao;
    ResumoPessoal resumoPessoal;
    TotaisPessoal totaisPessoal;
    TabelaPessoal<30> tabelaIndireto;
    TabelaPessoal<30> tabelaFaltas;
    TabelaPessoal<16> tabelaNP;

    // Reports: the template library, loaded at start-up, and the page buffer.
    BibliotecaRelatorios relatorios;
    PaginaRelatorio pagina;
};

// Today's date into dataAtual, taken once at start-up.
void obterDataAtual(Sistema& s);

} // namespace korventa
