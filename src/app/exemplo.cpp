#include "app/exemplo.hpp"

#include <ostream>

namespace korventa {

namespace {

std::string descrever(int erro) {
    namespace e = plataforma::erro;
    switch (erro) {
    case e::arquivoNaoEncontrado:
    case e::caminhoNaoEncontrado: return "caminho nao encontrado";
    case e::acessoNegado: return "acesso negado";
    case e::escrita: return "erro de gravacao (disco cheio?)";
    default: return "erro " + std::to_string(erro);
    }
}

bool existe(plataforma::Plataforma& p, const std::string& nome) {
    plataforma::Arquivo a = plataforma::semArquivo;
    if (p.abrirArquivo(nome, plataforma::ModoArquivo::leitura, a) != 0) return false;
    p.fecharArquivo(a);
    return true;
}

} // namespace

std::string diretorioAmostras() {
    const std::string dados = plataforma::diretorioDadosInstalacao();
    return dados.empty() ? std::string{} : dados + "/amostras";
}

std::string avisoPrimeiroInicio(plataforma::Plataforma& p) {
    const std::string amostras = diretorioAmostras();
    if (existe(p, "KORVENTA.CAR") || amostras.empty() || !existe(p, amostras + "/KORVENTA.CAR")) {
        return {};
    }
    return "korventa: nao ha lista de cargos (KORVENTA.CAR) neste diretorio.\n"
           "     Cargos, linhas e configuracao de exemplo estao em\n"
           "     " +
           amostras +
           "\n"
           "     korventa --exemplo DIR cria com eles um diretorio de trabalho.\n";
}

int prepararExemplo(plataforma::Plataforma& p, const std::string& destino, std::ostream& saida,
                    std::ostream& erros) {
    const std::string amostras = diretorioAmostras();
    const std::vector<std::string> nomes =
        amostras.empty() ? std::vector<std::string>{} : p.listarArquivos(amostras, "*.*");
    if (nomes.empty()) {
        erros << "korventa: esta instalacao nao tem amostras (share/korventa/amostras)\n";
        return 1;
    }
    if (const int e = p.criarDiretorio(destino)) {
        erros << destino << ": nao foi possivel criar o diretorio: " << descrever(e) << "\n";
        return 1;
    }
    int copiados = 0;
    for (const std::string& nome : nomes) {
        const std::string alvo = destino + "/" + nome;
        if (existe(p, alvo)) continue; // the user's own stays
        const plataforma::LeituraArquivo l = p.lerArquivoInteiro(amostras + "/" + nome, 1u << 24);
        const int e = !l.aberto()          ? l.erroAbertura
                      : l.erroLeitura != 0 ? l.erroLeitura
                                           : p.gravarArquivoInteiro(alvo, l.bytes);
        if (e != 0) {
            erros << alvo << ": nao foi possivel gravar: " << descrever(e) << "\n";
            return 1;
        }
        saida << alvo << "\n";
        ++copiados;
    }
    if (copiados == 0) saida << destino << ": os arquivos de exemplo ja estao la\n";
    saida << "para comecar: cd " << destino << " && korventa\n";
    return 0;
}

} // namespace korventa
