#include "telas/campos.hpp"

#include "nucleo/mensagens.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <string>

namespace korventa {

using plataforma::Celula;

bool campoNumerico(std::uint8_t tipo) {
    return tipo == '#' || tipo == '!' || tipo == '@' || tipo == '}';
}

bool campoTexto(std::uint8_t tipo) {
    return tipo == '$' || tipo == '\\' || tipo == '{' || tipo == ';' || tipo == '&';
}

std::uint8_t corTipoCampo(const ContextoTelas& s, std::uint8_t tipo) {
    switch (tipo) {
    case '#':
    case '$':
    case '{': return s.cores[TabelaCores::campoEntrada1];
    case '@':
    case ';': return s.cores[TabelaCores::campoSaida1];
    case '}':
    case '&': return s.cores[TabelaCores::campoSaida2];
    case '!':
    case '\\': return s.cores[TabelaCores::campoEntrada2];
    case '^': return s.cores[TabelaCores::opcao];
    default: return 0;
    }
}

namespace {

// A field number the screen does not have is a programming error: the system says so at
// the text cursor and waits for a key, which it leaves unread.
const Campo* campoOuAviso(ContextoTelas& s, int n, std::string_view aviso) {
    const Campo* c = campoAtual(s.telas, n);
    if (c == nullptr) {
        s.plataforma.consoleEscrever(aviso);
        aguardarTeclaPressionada(s);
    }
    return c;
}

const Campo* campoEscrita(ContextoTelas& s, int n) {
    return campoOuAviso(s, n, " Tentativa de Escrita em campo Inexistente \r\n");
}

const Campo* campoLeitura(ContextoTelas& s, int n) {
    return campoOuAviso(s, n, " Tentativa de Leitura em campo Inexistente ");
}

// The text padded with blanks or cut to the field, in the writing colour, into TelaEspelho
// and then to the display.
void gravarTexto(ContextoTelas& s, const Campo& c, std::string_view texto) {
    const std::uint8_t escrita = s.cores[TabelaCores::escritaCampo];
    const std::uint8_t atributo = escrita != 0 ? escrita : corTipoCampo(s, c.tipo);
    const CelulasCampo cc = celulasCampo(c);
    for (int i = 0; i < cc.comprimento; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const std::uint8_t ch = k < texto.size() ? static_cast<std::uint8_t>(texto[k]) : ' ';
        gravarCelula(s.telas.telaEspelho, cc.coluna + i, cc.linha, Celula{ch, atributo});
    }
    if (cc.comprimento > 0) mostrarLinha(s, cc.linha, cc.coluna, cc.ultima());
}

void escreverNumero(ContextoTelas& s, int n, const std::string& numero) {
    const Campo* c = campoEscrita(s, n);
    if (c == nullptr) return;
    const std::size_t largura = static_cast<std::size_t>(celulasCampo(*c).comprimento);
    std::string texto = numero;
    if (texto.size() < largura) texto.insert(0, largura - texto.size(), ' ');
    gravarTexto(s, *c, texto);
}

// The characters of the field's cells.
std::string celulasTexto(const EstadoTelas& t, const Campo& c) {
    const CelulasCampo cc = celulasCampo(c);
    std::string texto;
    for (int i = 0; i < cc.comprimento; ++i) {
        texto += static_cast<char>(celula(t.telaEspelho, cc.coluna + i, cc.linha).caractere);
    }
    return texto;
}

enum class Conteudo { inexistente, branco, numero, texto, chave };

Conteudo examinarCampo(ContextoTelas& s, int n, std::string& celulas) {
    const Campo* c = campoLeitura(s, n);
    if (c == nullptr) return Conteudo::inexistente;
    celulas = celulasTexto(s.telas, *c);
    if (celulas.find_first_not_of(' ') == std::string::npos) return Conteudo::branco;
    if (campoNumerico(c->tipo)) return Conteudo::numero;
    if (c->tipo == '^') return Conteudo::chave;
    return Conteudo::texto;
}

// From the first non-blank cell to the first blank after it, as a decimal number.
bool converterNumero(const std::string& celulas, Real48& valor) {
    const std::size_t inicio = celulas.find_first_not_of(' ');
    const std::size_t fim = celulas.find(' ', inicio);
    const std::string_view texto =
        std::string_view(celulas).substr(inicio, fim == std::string::npos ? fim : fim - inicio);
    return Real48::deTexto(texto, valor);
}

// A whole number of minimo..maximo from field n.
int lerInteiro(ContextoTelas& s, int n, std::int32_t minimo, std::int32_t maximo,
               std::int32_t& valor, bool& branco) {
    std::string celulas;
    branco = false;
    switch (examinarCampo(s, n, celulas)) {
    case Conteudo::branco: branco = true; return leituraBranco;
    case Conteudo::numero: break;
    default: return leituraNaoAceitavel;
    }
    Real48 r;
    if (!converterNumero(celulas, r)) return leituraNaoAceitavel;
    Real48 fracao = r.parteFracionaria();
    if (fracao.negativo()) fracao = -fracao;
    Real48 limite;
    Real48::deTexto("1E-8", limite);
    if (fracao >= limite) return leituraNaoAceitavel;
    // Far outside the range the rounding itself would overflow.
    const double d = r.paraDouble();
    if (d < minimo - 1.0 || d > maximo + 1.0) return leituraNaoAceitavel;
    const std::int32_t inteiro = r.arredondar();
    if (inteiro < minimo || inteiro > maximo) return leituraNaoAceitavel;
    valor = inteiro;
    return leituraEfetuada;
}

template <typename T>
int lerInteiroEm(ContextoTelas& s, int n, std::int32_t minimo, std::int32_t maximo, T& variavel,
                 bool limpar) {
    std::int32_t v = 0;
    bool branco = false;
    const int status = lerInteiro(s, n, minimo, maximo, v, branco);
    if (status == leituraEfetuada) variavel = static_cast<T>(v);
    if (branco && limpar) variavel = 0;
    return status;
}

} // namespace

void escreverCampo(ContextoTelas& s, int campo, std::int16_t valor) {
    escreverNumero(s, campo, std::to_string(valor));
}

void escreverCampo(ContextoTelas& s, int campo, std::uint8_t valor) {
    escreverNumero(s, campo, std::to_string(valor));
}

void escreverCampo(ContextoTelas& s, int campo, std::uint16_t valor) {
    escreverNumero(s, campo, std::to_string(valor));
}

void escreverCampo(ContextoTelas& s, int campo, Real48 valor, int decimais) {
    escreverNumero(s, campo, valor.texto(std::clamp(decimais, 0, 10)));
}

void escreverCampo(ContextoTelas& s, int campo, std::string_view texto) {
    const Campo* c = campoEscrita(s, campo);
    if (c != nullptr) gravarTexto(s, *c, texto);
}

int lerCampo(ContextoTelas& s, int campo, std::int16_t& valor, bool limparSeBranco) {
    return lerInteiroEm(s, campo, -32768, 32767, valor, limparSeBranco);
}

int lerCampo(ContextoTelas& s, int campo, std::uint8_t& valor, bool limparSeBranco) {
    return lerInteiroEm(s, campo, 0, 255, valor, limparSeBranco);
}

int lerCampo(ContextoTelas& s, int campo, std::uint16_t& valor, bool limparSeBranco) {
    return lerInteiroEm(s, campo, 0, 65535, valor, limparSeBranco);
}

int lerCampo(ContextoTelas& s, int campo, Real48& valor, bool limparSeBranco) {
    std::string celulas;
    switch (examinarCampo(s, campo, celulas)) {
    case Conteudo::branco:
        if (limparSeBranco) valor = Real48();
        return leituraBranco;
    case Conteudo::numero: break;
    default: return leituraNaoAceitavel;
    }
    Real48 r;
    if (!converterNumero(celulas, r) || r.negativo()) return leituraNaoAceitavel;
    valor = r;
    return leituraEfetuada;
}

int lerTextoCampo(ContextoTelas& s, int campo, std::string& texto) {
    std::string celulas;
    switch (examinarCampo(s, campo, celulas)) {
    case Conteudo::branco: return leituraBranco;
    case Conteudo::texto: texto = celulas; return leituraEfetuada;
    default: return leituraNaoAceitavel;
    }
}

int lerCampo(ContextoTelas& s, int campo, std::string& texto, bool limparSeBranco) {
    std::string lido;
    const int status = lerTextoCampo(s, campo, lido);
    if (status == leituraEfetuada) texto = lido;
    if (status == leituraBranco && limparSeBranco) texto.clear();
    return status;
}

void exibirMensagem(ContextoTelas& s, int campo, std::string_view texto) {
    const Campo* c = campoAtual(s.telas, campo);
    if (c == nullptr) return;
    texto = texto.substr(0, 80);
    const CelulasCampo cc = celulasCampo(*c);
    if (cc.comprimento == 0) return;
    const std::uint8_t cor = s.cores[TabelaCores::mensagem];
    Tela& t = s.telas.telaEspelho;
    for (int i = 0; i < cc.comprimento; ++i) gravarCelula(t, cc.coluna + i, cc.linha, {' ', cor});
    const int tamanho = static_cast<int>(texto.size());
    const int inicio =
        tamanho < cc.comprimento ? cc.coluna + (cc.comprimento - tamanho) / 2 : cc.coluna;
    for (int i = 0; i < tamanho && inicio + i <= cc.ultima(); ++i) {
        gravarCelula(t, inicio + i, cc.linha,
                     {static_cast<std::uint8_t>(texto[static_cast<std::size_t>(i)]), cor});
    }
    mostrarLinha(s, cc.linha, cc.coluna, cc.ultima());
}

void exibirMensagemPor(ContextoTelas& s, int campo, std::string_view texto, std::uint32_t ms) {
    exibirMensagem(s, campo, texto);
    s.plataforma.esperar(ms);
    limparCampo(s, campo);
}

void limparCampo(ContextoTelas& s, int campo) {
    if (campo < 1 || campo > 255) return;
    ConjuntoCampos c;
    c.set(static_cast<std::size_t>(campo));
    limparCampos(s, c);
}

void limparCampos(ContextoTelas& s, const ConjuntoCampos& campos) {
    const int ultimo = std::min<int>(s.telas.tabelaCampos.quantidade, 255);
    for (int n = 1; n <= ultimo; ++n) {
        if (!campos.test(static_cast<std::size_t>(n))) continue;
        const Campo& c = *campoAtual(s.telas, n);
        const CelulasCampo cc = celulasCampo(c);
        const std::uint8_t cor = corTipoCampo(s, c.tipo);
        for (int i = 0; i < cc.comprimento; ++i) {
            gravarCelula(s.telas.telaEspelho, cc.coluna + i, cc.linha, {' ', cor});
        }
        if (cc.comprimento > 0) mostrarLinha(s, cc.linha, cc.coluna, cc.ultima());
    }
}

void mudarCorSaida(ContextoTelas& s, std::uint8_t atributo) {
    s.cores[TabelaCores::campoSaida2] = atributo;
}

void mostrarMensagemCampo(ContextoTelas& s, int campo, int n) {
    mudarCorSaida(s, 15);
    escreverCampo(s, campo, mensagem(n));
    mudarCorSaida(s, 10);
}

} // namespace korventa
