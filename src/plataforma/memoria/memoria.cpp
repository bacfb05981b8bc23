#include "plataforma/memoria/memoria.hpp"

#include "nucleo/texto.hpp"

#include "nucleo/fim.hpp"
#include "plataforma/cp437.hpp"

#include <algorithm>
#include <cstdio>

namespace korventa::plataforma {

namespace {

void acrescentarHex(std::string& s, std::uint8_t b) {
    static constexpr char digitos[] = "0123456789ABCDEF";
    s += digitos[b >> 4];
    s += digitos[b & 15];
}

std::size_t indice(int coluna, int linha) {
    return static_cast<std::size_t>((linha - 1) * colunasTela + (coluna - 1));
}

} // namespace

PlataformaMemoria::PlataformaMemoria() = default;
PlataformaMemoria::~PlataformaMemoria() = default;

// ---- Keys ---------------------------------------------------------------------------------

void PlataformaMemoria::enfileirar(Tecla t) {
    auto depois = std::upper_bound(teclas_.begin(), teclas_.end(), t.quando,
                                   [](std::uint64_t q, const Tecla& x) { return q < x.quando; });
    teclas_.insert(depois, t);
}

void PlataformaMemoria::teclar(int codigo, std::uint64_t quando) {
    if (codigo < 0 || codigo > 255) return;
    // Code 0 has no character of its own; it goes as an extended key with scan code 0.
    enfileirar({quando, static_cast<std::uint8_t>(codigo), codigo == 0 || codigo >= 0x80});
}

void PlataformaMemoria::teclar(std::initializer_list<int> codigos) {
    for (int c : codigos) teclar(c, agora_);
}

void PlataformaMemoria::digitarCaractere(std::uint8_t caractere, std::uint64_t quando) {
    enfileirar({quando, caractere, caractere == 0});
}

void PlataformaMemoria::digitar(std::string_view texto) {
    for (char c : texto) digitarCaractere(static_cast<std::uint8_t>(c), agora_);
}

std::size_t PlataformaMemoria::teclasPendentes() const {
    return teclas_.size() + (bytePendente_ >= 0 ? 1 : 0);
}

bool PlataformaMemoria::teclaDisponivel() {
    return bytePendente_ >= 0 || (!teclas_.empty() && teclas_.front().quando <= agora_);
}

void PlataformaMemoria::aguardarTecla() {
    for (;;) {
        if (teclaDisponivel()) return;
        tomarFotosDevidas();
        if (teclas_.empty()) {
            tomarFotosRestantes();
            fim_ = {codigoRoteiroEsgotado, false, true};
            throw fim_;
        }
        avancar(teclas_.front().quando, false);
    }
}

std::uint8_t PlataformaMemoria::lerByteTeclado() {
    if (bytePendente_ >= 0) {
        const auto b = static_cast<std::uint8_t>(bytePendente_);
        bytePendente_ = -1;
        return b;
    }
    if (!teclaDisponivel()) aguardarTecla();
    const Tecla t = teclas_.front();
    teclas_.pop_front();
    if (t.estendida) {
        bytePendente_ = t.codigo & 0x7F;
        return 0;
    }
    return t.codigo;
}

// ---- Time, events and snapshots --------------------------------------------------------

void PlataformaMemoria::esperar(std::uint32_t milissegundos) {
    tomarFotosDevidas();
    avancar(agora_ + milissegundos, false);
}

void PlataformaMemoria::agendar(Evento e) {
    if (e.quando <= agora_) {
        aplicar(e);
        return;
    }
    auto depois = std::upper_bound(eventos_.begin(), eventos_.end(), e.quando,
                                   [](std::uint64_t q, const Evento& x) { return q < x.quando; });
    eventos_.insert(depois, std::move(e));
}

void PlataformaMemoria::aplicar(const Evento& e) {
    const Falha falha{e.nome, static_cast<unsigned>(e.valor), e.valor != 0};
    switch (e.tipo) {
    case TipoEvento::impressora: impressoraPronta_ = e.valor != 0; break;
    case TipoEvento::espacoLivre:
        espacoDefinido_ = true;
        espacoLivre_ = e.valor;
        break;
    case TipoEvento::memoriaLivre: memoriaLivre_ = static_cast<std::uint32_t>(e.valor); break;
    case TipoEvento::falhaAbertura: falhasAbertura_.push_back(falha); break;
    case TipoEvento::falhaCriacao: falhasCriacao_.push_back(falha); break;
    case TipoEvento::falhaEscrita: falhasEscrita_.push_back(falha); break;
    case TipoEvento::velocidadeImpressora:
        bytesPorSegundo_ = static_cast<std::uint32_t>(e.valor);
        restoImpressora_ = 0;
        break;
    }
}

void PlataformaMemoria::avancar(std::uint64_t ate, bool inclusive) {
    for (;;) {
        const bool haEvento = !eventos_.empty() && eventos_.front().quando <= ate;
        const bool haFoto =
            !fotosAgendadas_.empty() && (fotosAgendadas_.front().quando < ate ||
                                         (inclusive && fotosAgendadas_.front().quando == ate));
        if (!haEvento && !haFoto) break;
        // At the same time an event comes before a snapshot: the snapshot shows its effect.
        if (haEvento && (!haFoto || eventos_.front().quando <= fotosAgendadas_.front().quando)) {
            const Evento e = std::move(eventos_.front());
            eventos_.pop_front();
            agora_ = std::max(agora_, e.quando);
            aplicar(e);
        } else {
            const Foto f = std::move(fotosAgendadas_.front());
            fotosAgendadas_.pop_front();
            agora_ = std::max(agora_, f.quando);
            tomar(f);
        }
    }
    agora_ = std::max(agora_, ate);
}

void PlataformaMemoria::tomarFotosDevidas() {
    avancar(agora_, true);
}

void PlataformaMemoria::tomarFotosRestantes() {
    if (fotosAgendadas_.empty()) return;
    avancar(std::max(agora_, fotosAgendadas_.back().quando), true);
}

void PlataformaMemoria::agendarFoto(std::uint64_t quando, bool atributos) {
    Foto f{quando, atributos ? TipoFoto::telaAtributos : TipoFoto::tela, {}};
    auto depois = std::upper_bound(fotosAgendadas_.begin(), fotosAgendadas_.end(), quando,
                                   [](std::uint64_t q, const Foto& x) { return q < x.quando; });
    fotosAgendadas_.insert(depois, std::move(f));
}

void PlataformaMemoria::agendarDespejoArquivo(std::uint64_t quando, std::string nome) {
    Foto f{quando, TipoFoto::arquivo, std::move(nome)};
    auto depois = std::upper_bound(fotosAgendadas_.begin(), fotosAgendadas_.end(), quando,
                                   [](std::uint64_t q, const Foto& x) { return q < x.quando; });
    fotosAgendadas_.insert(depois, std::move(f));
}

void PlataformaMemoria::agendarDespejoImpressora(std::uint64_t quando) {
    Foto f{quando, TipoFoto::impressora, {}};
    auto depois = std::upper_bound(fotosAgendadas_.begin(), fotosAgendadas_.end(), quando,
                                   [](std::uint64_t q, const Foto& x) { return q < x.quando; });
    fotosAgendadas_.insert(depois, std::move(f));
}

void PlataformaMemoria::despejar(std::string_view titulo, const std::vector<std::uint8_t>& b) {
    fotos_ += "== ";
    fotos_ += titulo;
    fotos_ += '\n';
    for (std::size_t i = 0; i < b.size(); ++i) {
        acrescentarHex(fotos_, b[i]);
        fotos_ += (i % 32 == 31 || i + 1 == b.size()) ? '\n' : ' ';
    }
    fotos_ += "--\n";
}

void PlataformaMemoria::faltando(std::string_view nome) {
    fotos_ += "== ";
    fotos_ += nome;
    fotos_ += " missing\n--\n";
}

void PlataformaMemoria::tomar(const Foto& f) {
    switch (f.tipo) {
    case TipoFoto::tela:
    case TipoFoto::telaAtributos:
        if (imagemVisivel_) {
            fotos_ += textoImagem();
        } else {
            fotos_ += textoTela();
            if (f.tipo == TipoFoto::telaAtributos) fotos_ += atributosTela();
        }
        fotos_ += "--\n";
        break;
    case TipoFoto::impressora: despejar("LPT1", impressora_); break;
    case TipoFoto::arquivo: {
        // Straight through the shared file code: an injected failure is the program's
        // business, not the observer's.
        Arquivo a = semArquivo;
        if (Plataforma::abrirArquivo(f.nome, ModoArquivo::leitura, a) != 0) {
            faltando(f.nome);
            break;
        }
        std::vector<std::uint8_t> bytes;
        std::uint8_t bloco[4096];
        std::size_t lidos = 0;
        bool falhou = false;
        do {
            if (Plataforma::lerArquivo(a, bloco, sizeof bloco, lidos) != 0) {
                falhou = true;
                break;
            }
            bytes.insert(bytes.end(), bloco, bloco + lidos);
        } while (lidos == sizeof bloco);
        Plataforma::fecharArquivo(a);
        if (falhou) {
            faltando(f.nome);
        } else {
            despejar(f.nome, bytes);
        }
        break;
    }
    }
}

// ---- Display ------------------------------------------------------------------------------

void PlataformaMemoria::escreverCelulas(int coluna, int linha, std::span<const Celula> celulas) {
    if (linha < 1 || linha > linhasTela) return;
    for (const Celula& c : celulas) {
        if (coluna >= 1 && coluna <= colunasTela) celulas_[indice(coluna, linha)] = c;
        ++coluna;
    }
}

Celula PlataformaMemoria::lerCelula(int coluna, int linha) const {
    if (coluna < 1 || coluna > colunasTela || linha < 1 || linha > linhasTela) return Celula{};
    return celulas_[indice(coluna, linha)];
}

void PlataformaMemoria::posicionarCursor(int coluna, int linha) {
    cursorColuna_ = coluna;
    cursorLinha_ = linha;
}

std::string PlataformaMemoria::textoLinha(int linha) const {
    std::string s;
    for (int c = 1; c <= colunasTela; ++c) {
        acrescentarUtf8(s, glifoDeCp437(lerCelula(c, linha).caractere));
    }
    return s;
}

std::string PlataformaMemoria::textoTela() const {
    std::string s;
    for (int l = 1; l <= linhasTela; ++l) {
        s += textoLinha(l);
        s += '\n';
    }
    return s;
}

std::string PlataformaMemoria::atributosTela() const {
    std::string s;
    for (int l = 1; l <= linhasTela; ++l) {
        for (int c = 1; c <= colunasTela; ++c) acrescentarHex(s, lerCelula(c, l).atributo);
        s += '\n';
    }
    return s;
}

std::string PlataformaMemoria::textoImagem() const {
    std::string s;
    for (int l = 0; l < linhasTela; ++l) {
        for (int c = 0; c < colunasTela; ++c) {
            // A cell is 8 x 8 pixels: one byte of each of 8 pixel rows.
            bool aceso = false;
            for (int y = l * 8; y < l * 8 + 8 && !aceso; ++y) {
                const auto i = static_cast<std::size_t>(y * Imagem::bytesLinha + c);
                aceso = i < imagem_.size() && imagem_[i] != 0;
            }
            if (aceso) {
                acrescentarUtf8(s, U'\u2588');
            } else {
                s += ' ';
            }
        }
        s += '\n';
    }
    return s;
}

bool PlataformaMemoria::mostrarImagem(const Imagem& imagem) {
    const std::size_t tamanho = std::size_t{Imagem::altura} * Imagem::bytesLinha;
    imagem_.assign(tamanho, 0);
    std::copy_n(imagem.pixels.begin(), std::min(tamanho, imagem.pixels.size()), imagem_.begin());
    imagemVisivel_ = true;
    return true;
}

// ---- Memory, files, printer ---------------------------------------------------------------

std::uint32_t PlataformaMemoria::maiorBlocoLivre() {
    return memoriaLivre_;
}

void PlataformaMemoria::agendarImpressora(std::uint64_t quando, bool pronta) {
    agendar({quando, TipoEvento::impressora, pronta ? 1u : 0u, {}});
}
void PlataformaMemoria::definirVelocidadeImpressora(std::uint32_t bytesPorSegundo,
                                                    std::uint64_t quando) {
    agendar({quando, TipoEvento::velocidadeImpressora, bytesPorSegundo, {}});
}
void PlataformaMemoria::definirEspacoLivre(std::uint64_t bytes, std::uint64_t quando) {
    agendar({quando, TipoEvento::espacoLivre, bytes, {}});
}
void PlataformaMemoria::definirMemoriaLivre(std::uint32_t bytes, std::uint64_t quando) {
    agendar({quando, TipoEvento::memoriaLivre, bytes, {}});
}
void PlataformaMemoria::falharAbertura(std::string nome, std::uint64_t quando, unsigned vezes) {
    agendar({quando, TipoEvento::falhaAbertura, vezes, std::move(nome)});
}
void PlataformaMemoria::falharCriacao(std::string nome, std::uint64_t quando, unsigned vezes) {
    agendar({quando, TipoEvento::falhaCriacao, vezes, std::move(nome)});
}
void PlataformaMemoria::falharEscrita(std::string nome, std::uint64_t quando, unsigned vezes) {
    agendar({quando, TipoEvento::falhaEscrita, vezes, std::move(nome)});
}

bool PlataformaMemoria::disparar(std::vector<Falha>& falhas, std::string_view caminho) {
    const Caminho partes = dividirCaminho(caminho);
    const std::string base = partes.nome + partes.extensao;
    for (Falha& f : falhas) {
        if (!iguaisSemCaixa(f.nome, base) || (f.contada && f.vezes == 0)) continue;
        if (f.contada) --f.vezes;
        return true;
    }
    return false;
}

int PlataformaMemoria::abrirArquivo(std::string_view nome, ModoArquivo modo, Arquivo& arquivo) {
    auto& falhas = modo == ModoArquivo::gravacao ? falhasCriacao_ : falhasAbertura_;
    if (disparar(falhas, nome)) {
        arquivo = semArquivo;
        return erro::acessoNegado;
    }
    const int r = Plataforma::abrirArquivo(nome, modo, arquivo);
    if (r == 0) nomesAbertos_[arquivo] = std::string(nome);
    return r;
}

int PlataformaMemoria::escreverArquivo(Arquivo arquivo, const void* origem, std::size_t tamanho) {
    auto it = nomesAbertos_.find(arquivo);
    if (it != nomesAbertos_.end() && disparar(falhasEscrita_, it->second)) {
        escritaFalhou_[arquivo] = true;
        return erro::escrita;
    }
    return Plataforma::escreverArquivo(arquivo, origem, tamanho);
}

int PlataformaMemoria::fecharArquivo(Arquivo arquivo) {
    nomesAbertos_.erase(arquivo);
    if (escritaFalhou_.erase(arquivo) != 0) {
        // A version with a lost write must not replace the old file.
        Plataforma::descartarArquivo(arquivo);
        return erro::escrita;
    }
    return Plataforma::fecharArquivo(arquivo);
}

void PlataformaMemoria::descartarArquivo(Arquivo arquivo) {
    nomesAbertos_.erase(arquivo);
    escritaFalhou_.erase(arquivo);
    Plataforma::descartarArquivo(arquivo);
}

std::uint64_t PlataformaMemoria::espacoLivre(std::string_view diretorio) {
    return espacoDefinido_ ? espacoLivre_ : Plataforma::espacoLivre(diretorio);
}

int PlataformaMemoria::escreverImpressora(std::span<const std::uint8_t> bytes) {
    if (disparar(falhasEscrita_, "LPT1")) return erro::escrita;
    if (!impressoraPronta_) return erro::escrita;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A speed of 0, also one set while the write goes out, takes the rest at once.
        if (bytesPorSegundo_ == 0) {
            impressora_.insert(impressora_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                               bytes.end());
            return 0;
        }
        // The byte goes out over its time; what falls due meanwhile happens first.
        restoImpressora_ += 1000;
        const std::uint64_t ms = restoImpressora_ / bytesPorSegundo_;
        restoImpressora_ %= bytesPorSegundo_;
        if (ms != 0) avancar(agora_ + ms, false);
        if (!impressoraPronta_) return erro::escrita;
        impressora_.push_back(bytes[i]);
    }
    return 0;
}

std::uint8_t PlataformaMemoria::statusImpressora() {
    return impressoraPronta_ ? statusImpressoraPronta : statusImpressoraParada;
}

// ---- End ----------------------------------------------------------------------------------

void PlataformaMemoria::terminar(int codigo, bool erroExecucao) {
    tomarFotosDevidas();
    fim_ = {codigo, erroExecucao, false};
    throw fim_;
}

int executarRoteiro(PlataformaMemoria& p, const std::function<void()>& programa) {
    encaminharFim(p);
    int codigo = 0;
    try {
        programa();
        p.tomarFotosDevidas();
    } catch (const FimExecucao& fim) {
        codigo = fim.codigo;
    }
    // The platform may not outlive this run; nothing may end through it afterwards.
    instalarRotinaFim(nullptr, nullptr);
    return codigo;
}

} // namespace korventa::plataforma
