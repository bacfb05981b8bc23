// Printing through the system's print service: the sheets, as one PDF, sent as a job to a
// printer queue of CUPS, so that any printer the office has (laser, inkjet) prints them.
#pragma once

#include <string>

namespace korventa::impressao {

enum class ResultadoFila {
    impresso,
    semServico, // no print service answers
    semFila,    // the queue named does not exist, or there is no default queue
    recusado,   // the service took the queue but not the job
};

struct EnvioFila {
    ResultadoFila resultado = ResultadoFila::recusado;
    std::string fila;    // the queue the job went to (the default's name when none was named)
    int trabalho = 0;    // the service's job number
    std::string detalhe; // the service's own words, when it refused
};

// Sends `pdf` as a job titled `titulo` to queue `fila`, or to the default queue when `fila`
// is empty. The service is found as every CUPS client finds it (CUPS_SERVER, client.conf).
EnvioFila imprimirNaFila(const std::string& pdf, const std::string& fila,
                         const std::string& titulo);

// The message for a result, in the tool's words.
std::string descreverEnvio(const EnvioFila& envio, const std::string& filaPedida);

} // namespace korventa::impressao
