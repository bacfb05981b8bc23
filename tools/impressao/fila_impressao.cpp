#include "impressao/fila_impressao.hpp"

#include <cups/cups.h>

namespace korventa::impressao {
namespace {

bool servicoAusente(ipp_status_t s) {
    return s == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || s == IPP_STATUS_ERROR_INTERNAL;
}

// Whether the print service answers at all: without a server, asking for the default
// queue only says that there is none.
bool servicoResponde() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}

EnvioFila falha(ResultadoFila r, std::string fila) {
    EnvioFila e;
    e.resultado = r;
    e.fila = std::move(fila);
    const char* texto = cupsLastErrorString();
    if (texto != nullptr) e.detalhe = texto;
    return e;
}

} // namespace

EnvioFila imprimirNaFila(const std::string& pdf, const std::string& fila,
                         const std::string& titulo) {
    cups_dest_t* destino =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.empty() ? nullptr : fila.c_str(), nullptr);
    if (destino == nullptr) {
        if (servicoAusente(cupsLastError()) || !servicoResponde()) {
            EnvioFila e;
            e.resultado = ResultadoFila::semServico;
            e.detalhe = std::string("servidor ") + cupsServer();
            return e;
        }
        return falha(ResultadoFila::semFila, fila);
    }
    EnvioFila e;
    e.fila = destino->name;
    const int trabalho = cupsCreateJob(CUPS_HTTP_DEFAULT, destino->name, titulo.c_str(),
                                       destino->num_options, destino->options);
    if (trabalho == 0) {
        cupsFreeDests(1, destino);
        return falha(servicoAusente(cupsLastError()) ? ResultadoFila::semServico
                                                     : ResultadoFila::recusado,
                     e.fila);
    }
    bool aceito = cupsStartDocument(CUPS_HTTP_DEFAULT, destino->name, trabalho, titulo.c_str(),
                                    CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    aceito = aceito && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) ==
                           HTTP_STATUS_CONTINUE;
    // The document is closed in every case, so that the connection is left clean.
    const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, destino->name) == IPP_STATUS_OK;
    if (!aceito || !terminado) {
        EnvioFila f = falha(ResultadoFila::recusado, e.fila);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, destino->name, trabalho, 0);
        cupsFreeDests(1, destino);
        return f;
    }
    cupsFreeDests(1, destino);
    e.resultado = ResultadoFila::impresso;
    e.trabalho = trabalho;
    return e;
}

std::string descreverEnvio(const EnvioFila& e, const std::string& filaPedida) {
    const std::string porque = e.detalhe.empty() ? "" : " (" + e.detalhe + ")";
    switch (e.resultado) {
    case ResultadoFila::impresso:
        return "impresso na fila " + e.fila + ", trabalho " + e.fila + "-" +
               std::to_string(e.trabalho);
    case ResultadoFila::semServico:
        return "o servico de impressao (CUPS) nao responde; sem ele nada se imprime" + porque;
    case ResultadoFila::semFila:
        return filaPedida.empty()
                   ? "nenhuma fila de impressao padrao; diga a fila: --imprimir FILA" + porque
                   : "a fila de impressao " + filaPedida + " nao existe" + porque;
    case ResultadoFila::recusado: break;
    }
    return "a fila " + e.fila + " recusou o trabalho" + porque;
}

} // namespace korventa::impressao
