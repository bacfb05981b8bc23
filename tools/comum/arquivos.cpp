#include "comum/arquivos.hpp"

#include "linha/data_linha.hpp"
#include "linha/formato_linha.hpp"

#include <ostream>

namespace korventa::ferramentas {

std::string descreverErroArquivo(int erro) {
    namespace e = plataforma::erro;
    switch (erro) {
    case e::arquivoNaoEncontrado: return "arquivo nao encontrado";
    case e::caminhoNaoEncontrado: return "caminho nao encontrado";
    case e::arquivosDemais: return "arquivos abertos demais";
    case e::acessoNegado: return "acesso negado, ou nao e um arquivo comum";
    case e::leitura: return "erro de leitura";
    case e::escrita: return "erro de gravacao (disco cheio?)";
    default: return "erro " + std::to_string(erro);
    }
}

namespace {

bool lerInteiro(plataforma::Plataforma& p, const std::string& nome, std::size_t maximo,
                plataforma::LeituraArquivo& l, std::ostream& erros) {
    l = p.lerArquivoInteiro(nome, maximo);
    const int erro = l.aberto() ? l.erroLeitura : l.erroAbertura;
    if (erro == 0) return true;
    erros << nome << ": nao foi possivel ler o arquivo: " << descreverErroArquivo(erro) << "\n";
    return false;
}

} // namespace

bool lerArquivo(plataforma::Plataforma& p, const std::string& nome, std::size_t maximo,
                std::string& conteudo, std::ostream& erros) {
    plataforma::LeituraArquivo l;
    if (!lerInteiro(p, nome, maximo, l, erros)) return false;
    conteudo.assign(l.bytes.begin(), l.bytes.end());
    return true;
}

bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome,
                   std::span<const std::uint8_t> bytes, std::ostream& erros) {
    if (const int erro = p.gravarArquivoInteiro(nome, bytes)) {
        erros << nome << ": nao foi possivel gravar: " << descreverErroArquivo(erro) << "\n";
        return false;
    }
    return true;
}

bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome, const std::string& texto,
                   std::ostream& erros) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(texto.data());
    return gravarArquivo(p, nome, std::span<const std::uint8_t>(b, texto.size()), erros);
}

bool lerLinha(plataforma::Plataforma& p, const std::string& nome, LinhaMontagem& linha,
              std::ostream& erros) {
    plataforma::LeituraArquivo l;
    if (!lerInteiro(p, nome, maximoImagemLinha, l, erros)) return false;
    const ConteudoLinha c = lerImagemLinha(l.bytes, linha.operacoes);
    if (!c.valido) {
        erros << nome << ": menor que o cabecalho de 29 bytes, nao e uma linha\n";
        return false;
    }
    if (c.registrosIgnorados) {
        erros << nome << ": aviso: registros alem da operacao " << c.numOperacoes
              << " ignorados (registro incompleto ou mais de 225 operacoes)\n";
    }
    if (const std::string data = avisoDataLinha(c.cabecalho); !data.empty()) {
        erros << nome << ": aviso: " << data << "\n";
    }
    linha.cabecalho = c.cabecalho;
    linha.numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    return true;
}

} // namespace korventa::ferramentas
