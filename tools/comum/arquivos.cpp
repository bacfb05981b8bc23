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

GravacaoConjunta::~GravacaoConjunta() {
    for (const Pendente& f : pendentes_) p_.descartarArquivo(f.arquivo);
}

bool GravacaoConjunta::acrescentar(const std::string& nome, std::span<const std::uint8_t> bytes,
                                   std::ostream& erros) {
    plataforma::Arquivo a = plataforma::semArquivo;
    int erro = p_.abrirArquivo(nome, plataforma::ModoArquivo::gravacao, a);
    if (erro == 0) {
        erro = p_.escreverArquivo(a, bytes.data(), bytes.size());
        if (erro == 0) erro = p_.concluirArquivo(a);
        if (erro != 0) p_.descartarArquivo(a);
    }
    if (erro != 0) {
        erros << nome << ": nao foi possivel gravar: " << descreverErroArquivo(erro) << "\n";
        return false;
    }
    pendentes_.push_back({nome, a});
    return true;
}

bool GravacaoConjunta::acrescentar(const std::string& nome, const std::string& texto,
                                   std::ostream& erros) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(texto.data());
    return acrescentar(nome, std::span<const std::uint8_t>(b, texto.size()), erros);
}

bool GravacaoConjunta::colocar(std::ostream& erros) {
    std::vector<Pendente> pendentes = std::move(pendentes_);
    pendentes_.clear();
    colocados_ = 0;
    for (std::size_t i = 0; i < pendentes.size(); ++i) {
        const int erro = p_.fecharArquivo(pendentes[i].arquivo);
        if (erro == 0) {
            ++colocados_;
            continue;
        }
        erros << pendentes[i].nome << ": nao foi possivel gravar: " << descreverErroArquivo(erro)
              << "\n";
        if (i > 0) {
            erros << "gravados: " << pendentes[0].nome;
            if (i > 1) erros << " a " << pendentes[i - 1].nome;
            erros << "\n";
        }
        erros << "nao gravados: " << pendentes[i].nome;
        if (i + 1 < pendentes.size()) erros << " a " << pendentes.back().nome;
        erros << "\n";
        for (std::size_t k = i + 1; k < pendentes.size(); ++k) {
            p_.descartarArquivo(pendentes[k].arquivo);
        }
        return false;
    }
    return true;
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
