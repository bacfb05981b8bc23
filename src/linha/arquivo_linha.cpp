#include "linha/arquivo_linha.hpp"

#include "estado/sistema.hpp"
#include "linha/formato_linha.hpp"
#include "nucleo/fim.hpp"
#include "plataforma/plataforma.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/janelas.hpp"
#include "telas/menus.hpp"
#include "telas/teclado.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>
#include <vector>

namespace korventa {

using plataforma::Arquivo;
using plataforma::ModoArquivo;

void limparOperacoes(Sistema& s) {
    for (Operacao& op : s.linha.operacoes) op = Operacao{};
}

namespace {

std::string caminhoLinha(std::string_view diretorio, std::string_view nome) {
    std::string c(diretorio);
    c += nome;
    c += ".LIN";
    return c;
}

} // namespace

bool carregarLinha(Sistema& s, std::string_view diretorio, std::string_view nome) {
    auto& p = s.plataforma;
    LinhaMontagem& linha = s.linha;
    // Never more than the format can hold is read: the header record, 225 operations, and
    // one byte more to tell that records were left over.
    const plataforma::LeituraArquivo l =
        p.lerArquivoInteiro(caminhoLinha(diretorio, nome), maximoImagemLinha);
    if (!l.aberto()) {
        linha.numOperacoes = 0;
        return false;
    }
    if (l.erroLeitura != 0) erroExecucao(l.erroLeitura);
    const ConteudoLinha c = lerImagemLinha(l.bytes, linha.operacoes);
    if (!c.valido) {
        // Shorter than its header: a file that cannot be read.
        linha.numOperacoes = 0;
        return false;
    }
    linha.cabecalho = c.cabecalho;
    linha.numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    s.resultadoDisponivel = false;
    s.linhaDisponivel = true;
    return true;
}

bool espacoSuficiente(Sistema& s) {
    const std::uint64_t necessario = (s.linha.numOperacoes + 1ull) * 128ull;
    return s.plataforma.espacoLivre(s.linha.diretorioLinha.vista()) >= necessario;
}

ResultadoGravacao gravarLinha(Sistema& s) {
    if (!espacoSuficiente(s)) return ResultadoGravacao::semEspaco;
    auto& p = s.plataforma;
    const LinhaMontagem& linha = s.linha;
    const std::vector<std::uint8_t> imagem = imagemGravacao(linha);
    // A failing write or close (a full disk) leaves the old file as it was and the line in
    // memory; it is reported like a file that cannot be created.
    const int erro = p.gravarArquivoInteiro(
        caminhoLinha(linha.diretorioLinha.vista(), linha.nomeLinha.vista()), imagem);
    return erro == 0 ? ResultadoGravacao::gravado : ResultadoGravacao::naoGravado;
}

void listarLinhas(Sistema& s, std::string_view diretorio, ListaArquivosLinha& lista) {
    lista = ListaArquivosLinha{};
    std::vector<std::string> nomes;
    for (const std::string& arquivo : s.plataforma.listarArquivos(diretorio, "*.LIN")) {
        const std::string nome = arquivo.substr(0, arquivo.find('.'));
        if (!nome.empty() && nome.size() <= 8) nomes.push_back(nome);
    }
    // Names that differ only in case keep the platform's (byte) order among themselves.
    std::stable_sort(nomes.begin(), nomes.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::toupper(static_cast<unsigned char>(x)) <
                                                       std::toupper(static_cast<unsigned char>(y));
                                            });
    });
    for (const std::string& nome : nomes) {
        if (lista.quantidade == maxArquivosLinha) break;
        lista.nomes[static_cast<std::size_t>(++lista.quantidade)].atribuir(nome);
    }
}

std::string removerBrancos(std::string_view texto) {
    std::string r;
    for (char c : texto) {
        if (c != ' ') r += c;
    }
    return r;
}

namespace {

constexpr int janelaNomeLinha = 17;
constexpr int janelaArquivosLinha = 18;
constexpr int nomesPorLinha = 4;
constexpr int linhasNomes = 6;

ConjuntoCampos camposAte(int n) {
    ConjuntoCampos c;
    for (int f = 1; f <= n; ++f) c.set(static_cast<std::size_t>(f));
    return c;
}

std::string_view semBrancosNasPontas(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

} // namespace

bool escolherLinha(Sistema& s, std::string_view diretorio) {
    auto lista = std::make_unique<ListaArquivosLinha>();
    listarLinhas(s, diretorio, *lista);
    ABRIR(s, janelaArquivosLinha);
    bool escolhido = false;
    if (lista->quantidade == 0) {
        while (lerTecla(s) != tecla::esc) {
        }
    } else {
        const std::span<const TextoCurto<8>> nomes(lista->nomes.begin(),
                                                   static_cast<std::size_t>(lista->quantidade));
        const int k =
            escolherItem(s, 1, tecla::enter, tecla::esc, nomes, nomesPorLinha, linhasNomes);
        if (k >= 1 && k <= lista->quantidade) {
            s.linha.nomeLinha = lista->nomes[static_cast<std::size_t>(k)];
            escolhido = !s.linha.nomeLinha.vazio();
        }
        // The window keeps its cells for the next opening: no stale names there.
        limparCampos(s, camposAte(nomesPorLinha * linhasNomes));
    }
    FECHAR(s, janelaArquivosLinha);
    return escolhido;
}

NomeDigitado pedirNomeLinha(Sistema& s) {
    ABRIR(s, janelaNomeLinha);
    int campo = 1;
    NomeDigitado r;
    r.tecla = editarCampos(s, campo, conjunto({tecla::enter, tecla::esc}));
    std::string lido;
    if (lerCampo(s, 1, lido, true) == leituraEfetuada) {
        r.texto = std::string(semBrancosNasPontas(lido));
    }
    FECHAR(s, janelaNomeLinha);
    return r;
}

int abrirLinha(Sistema& s) {
    const NomeDigitado digitado = pedirNomeLinha(s);
    if (digitado.tecla == tecla::esc) return nadaEscolhido;
    const plataforma::Caminho caminho = plataforma::dividirCaminho(digitado.texto);
    const TextoCurto<67> diretorio(caminho.diretorio);
    const TextoCurto<8> nome(removerBrancos(caminho.nome));
    LinhaMontagem& linha = s.linha;
    if (nome.vazio()) {
        // The line in memory stays whole until a name has been picked and read.
        const auto anterior = std::make_unique<LinhaMontagem>(linha);
        if (!escolherLinha(s, diretorio.vista())) {
            linha = *anterior;
            return nadaEscolhido;
        }
        const TextoCurto<8> escolhido = linha.nomeLinha;
        limparOperacoes(s);
        if (!carregarLinha(s, diretorio.vista(), escolhido.vista())) {
            linha = *anterior;
            return nadaEscolhido;
        }
        linha.diretorioLinha = diretorio;
        linha.nomeLinha = escolhido;
        return linhaLida;
    }
    limparOperacoes(s);
    linha.diretorioLinha = diretorio;
    linha.nomeLinha = nome;
    if (carregarLinha(s, diretorio.vista(), nome.vista())) return linhaLida;
    // A new line replaces the one in memory, which is then no longer there to balance.
    s.linhaDisponivel = false;
    return linhaNova;
}

} // namespace korventa
