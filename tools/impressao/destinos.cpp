#include "impressao/destinos.hpp"

#include "comum/arquivos.hpp"
#include "impressao/desenho.hpp"
#include "impressao/escp.hpp"
#include "impressao/fila_impressao.hpp"
#include "impressao/fluxo.hpp"
#include "impressao/seguidor.hpp"
#include "plataforma/cp437.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <algorithm>
#include <iostream>
#include <map>

namespace korventa::impressao {
namespace {

constexpr int alturaCabecalho = 7 * 8;

int uso(const std::string& detalhe) {
    std::cerr << "korventa-impressao: " << detalhe << "\n"
              << "uso: korventa-impressao --help (todas as formas)\n"
              << usoDestinos;
    return codigoUso;
}

int escp(const std::string& entrada, const std::string& saida, TabelaEscp tabela) {
    std::string bytes;
    if (!lerFluxo(entrada, bytes)) return codigoIlegivel;
    const bool comFalhas = dizerDiagnosticos(entrada, interpretar(comoBytes(bytes)));
    const std::string reescrito = paraEscp(comoBytes(bytes), tabela);
    plataforma::PlataformaMemoria sistemaArquivos;
    const std::string nome = saida == "-" ? "/dev/stdout" : saida;
    if (!ferramentas::gravarArquivo(sistemaArquivos, nome, reescrito, std::cerr)) {
        return codigoNaoGravada;
    }
    return comFalhas ? codigoComFalhas : 0;
}

// One job to the queue: its sheets drawn as one PDF. `nome` names the job in messages.
int imprimirTrabalho(const std::string& nome, const std::string& bytes, const std::string& fila) {
    const Impressao imp = interpretar(comoBytes(bytes));
    const bool comFalhas = dizerDiagnosticos(nome, imp);
    if (imp.paginas.empty()) {
        std::cerr << nome << ": nada impresso, nenhuma folha a imprimir\n";
        return codigoComFalhas;
    }
    std::string pdf;
    std::string erro;
    if (!pdfDaImpressao(imp, pdf, erro)) {
        std::cerr << nome << ": " << erro << "\n";
        return codigoNaoGravada;
    }
    const std::string titulo = tituloDoRelatorio(imp);
    const EnvioFila envio = imprimirNaFila(pdf, fila, titulo);
    if (envio.resultado != ResultadoFila::impresso) {
        std::cerr << nome << ": " << descreverEnvio(envio, fila) << "\n";
        return codigoNaoImpresso;
    }
    std::cout << nome << ": \"" << titulo << "\", " << imp.paginas.size()
              << (imp.paginas.size() == 1 ? " pagina: " : " paginas: ")
              << descreverEnvio(envio, fila) << std::endl;
    return comFalhas ? codigoComFalhas : 0;
}

int imprimir(const std::string& entrada, const std::string& fila) {
    std::string bytes;
    if (!lerFluxo(entrada, bytes)) return codigoIlegivel;
    return imprimirTrabalho(entrada, bytes, fila);
}

int seguir(const std::string& fifo, const std::string& fila, int pausaMs) {
    OpcoesSeguidor opcoes;
    opcoes.pausaMs = pausaMs;
    opcoes.maximoTrabalho = maximoEntrada;
    std::cerr << fifo << ": seguindo; cada trabalho vai a "
              << (fila.empty() ? std::string("fila padrao") : "fila " + fila)
              << " (Ctrl-C termina)\n";
    int numero = 0;
    plataforma::PlataformaMemoria sistemaArquivos;
    const int r = seguirFifo(
        fifo, opcoes,
        [&](std::string bytes) {
            const std::string n = std::to_string(++numero);
            const int c = imprimirTrabalho(fifo + " trabalho " + n, bytes, fila);
            if (c != codigoNaoImpresso && c != codigoNaoGravada) return;
            // Not printed: the job is kept, to be printed later with --imprimir.
            const std::string guardado = fifo + ".nao-impresso-" + n;
            if (ferramentas::gravarArquivo(sistemaArquivos, guardado, bytes, std::cerr)) {
                std::cerr << fifo << " trabalho " << n << ": guardado em " << guardado << "\n";
            }
        },
        std::cerr);
    liberarFontes();
    return r;
}

bool ehOpcao(const std::string& a) {
    return a.size() > 1 && a[0] == '-';
}

} // namespace

std::optional<int> executarDestino(const std::vector<std::string>& a) {
    const auto tem = [&](const char* o) { return std::find(a.begin(), a.end(), o) != a.end(); };
    if (!tem("--escp") && !tem("--imprimir") && !tem("--seguir")) return std::nullopt;
    std::string entrada;
    std::string saidaEscp;
    std::string fifo;
    std::string fila;
    std::string tabela;
    std::string pausa;
    bool imprimirPedido = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto valor = [&](std::string& destino) {
            if (i + 1 >= a.size()) return false;
            destino = a[++i];
            return true;
        };
        if (a[i] == "--escp") {
            if (!valor(saidaEscp)) return uso("falta a saida depois de --escp");
        } else if (a[i] == "--tabela") {
            if (!valor(tabela)) return uso("falta 437 ou 850 depois de --tabela");
        } else if (a[i] == "--seguir") {
            if (!valor(fifo)) return uso("falta o FIFO depois de --seguir");
        } else if (a[i] == "--pausa") {
            if (!valor(pausa)) return uso("falta a pausa em milissegundos depois de --pausa");
        } else if (a[i] == "--imprimir") {
            imprimirPedido = true;
            // The queue is optional: a name after --imprimir is the queue once the input
            // (or the FIFO) is named, as in ENTRADA --imprimir FILA.
            if (i + 1 < a.size() && !ehOpcao(a[i + 1]) && (!entrada.empty() || !fifo.empty())) {
                fila = a[++i];
            }
        } else if (a[i] == "--pdf" || a[i] == "--png") {
            return uso(a[i] + " nao vai com --escp, --imprimir ou --seguir");
        } else if (ehOpcao(a[i])) {
            return uso("opcao desconhecida " + a[i]);
        } else if (entrada.empty()) {
            entrada = a[i];
        } else {
            return uso("argumentos demais");
        }
    }
    if (!fifo.empty()) {
        if (!entrada.empty()) return uso("--seguir le o FIFO; nao ha outra entrada");
        if (!imprimirPedido) return uso("--seguir pede --imprimir [FILA]");
        if (!saidaEscp.empty() || !tabela.empty()) return uso("--seguir so com --imprimir");
        int ms = 3000;
        if (!pausa.empty()) {
            char* fim = nullptr;
            const long v = std::strtol(pausa.c_str(), &fim, 10);
            if (*fim != '\0' || v < 1 || v > 600000) {
                return uso("a pausa e de 1 a 600000 milissegundos");
            }
            ms = static_cast<int>(v);
        }
        return seguir(fifo, fila, ms);
    }
    if (!pausa.empty()) return uso("--pausa so com --seguir");
    if (entrada.empty()) return uso("falta o arquivo de entrada");
    if (imprimirPedido && !saidaEscp.empty()) return uso("so um de --escp e --imprimir");
    if (imprimirPedido) {
        if (!tabela.empty()) return uso("--tabela so com --escp");
        const int r = imprimir(entrada, fila);
        liberarFontes();
        return r;
    }
    if (saidaEscp.empty()) return uso("o nome de saida esta vazio");
    TabelaEscp t = TabelaEscp::pc437;
    if (tabela == "850") {
        t = TabelaEscp::pc850;
    } else if (!tabela.empty() && tabela != "437") {
        return uso("a tabela e 437 ou 850");
    }
    return escp(entrada, saidaEscp, t);
}

std::string tituloDoRelatorio(const Impressao& imp) {
    std::string titulo;
    if (!imp.paginas.empty()) {
        // The cells of the first text row below the letterhead, left to right.
        std::map<std::int32_t, const CelulaTexto*> linha;
        std::int32_t y = -1;
        for (const CelulaTexto& c : imp.paginas.front().textos) {
            if (c.y < alturaCabecalho || (y >= 0 && c.y > y)) continue;
            if (c.y < y || y < 0) {
                y = c.y;
                linha.clear();
            }
            linha.emplace(c.x, &c);
        }
        std::int32_t fim = -1;
        for (const auto& [x, c] : linha) {
            const int brancos = fim < 0 ? 0 : std::max(0, (x - fim) / c->largura);
            if (brancos > 2) break; // the words after a wide gap are another field
            titulo.append(static_cast<std::size_t>(brancos), ' ');
            plataforma::acrescentarUtf8(titulo, c->letra);
            fim = x + c->largura;
        }
    }
    return titulo.empty() ? "korventa" : titulo;
}

} // namespace korventa::impressao
