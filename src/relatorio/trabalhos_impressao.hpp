// The print jobs: the operation listing, the job-position list and the parts of the
// balancing report, each a loop of pages. A page is a template filled with values,
// preceded by the letterhead, printed and ejected with a form feed; the job's state says
// whether it may go on.
#pragma once

#include "estado/sistema.hpp"

namespace korventa {

// What a job keeps while it runs: its state (impressaoEmOrdem until the first failure or
// abort, which ends it and the rest of the balancing report) and the personnel list.
struct TrabalhoImpressao {
    int estado = impressaoEmOrdem;
    ListaPessoalImpressao listaPessoal;
};

// The message field of the print menu's screen, where every job reports.
inline constexpr int campoMensagemImpressao = 4;

// One filled page: waits up to 20 seconds for a printer that is not ready (F10 ends the
// wait), then the letterhead, the page and a form feed. Sets the state to 1 when the page
// failed, 4 when the printer never became ready; then F10 pressed meanwhile sets it to 5
// when `f10Aborta`.
void imprimirFolha(Sistema& s, TrabalhoImpressao& t, Densidade densidade, bool f10Aborta);

// The operation listing of the line in memory; with the heading, its first page names the
// line, its date and its user.
void relatorioLinha(Sistema& s, TrabalhoImpressao& t, bool comCabecalho);
// The job-position list.
void relatorioCargos(Sistema& s, TrabalhoImpressao& t);
// The parts of the balancing report.
void relatorioResumo(Sistema& s, TrabalhoImpressao& t);
void relatorioTotaisPessoal(Sistema& s, TrabalhoImpressao& t);
void relatorioPessoal(Sistema& s, TrabalhoImpressao& t);
void relatorioIndireto(Sistema& s, TrabalhoImpressao& t);
void relatorioPostos(Sistema& s, TrabalhoImpressao& t);
// The balancing report: summary, operation listing, personnel totals, personnel lists and
// stations, as the configuration chooses, each part only while the state is in order.
void relatorioBalanceamento(Sistema& s, TrabalhoImpressao& t);

// The direct workers per job position, then the used NP rows, then the used absence rows.
void montarListaPessoal(const Sistema& s, ListaPessoalImpressao& lista);

} // namespace korventa
