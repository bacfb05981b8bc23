// Files over POSIX, shared by both backends.
//
// A typed name reaches the file system through resolverCaminho (DOS separators, the drive
// letter dropped, each component matched without case). A new version of a file
// (ModoArquivo::gravacao) is written to a temporary file in the same directory, flushed and
// renamed over the old one on close, so a crash, a full disk or a failed write never leaves
// a damaged file: the old version stays byte for byte until the rename. A file the process
// may not write is not replaced, though its directory would let the rename through; a
// symbolic link, live or dangling, is followed to the file it names. While a temporary
// exists it is noted for the ways out, which remove it (temporarios.hpp). Failures answer
// the system's historical error numbers.
#include "plataforma/caminhos.hpp"
#include "plataforma/plataforma.hpp"
#include "plataforma/temporarios.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <optional>

namespace korventa::plataforma {

namespace {

struct ArquivoAberto {
    int fd = -1;
    ModoArquivo modo = ModoArquivo::leitura;
    std::string destino;    // gravacao: the file the new version replaces
    std::string temporario; // gravacao: where the new version is written
    bool falhou = false;    // gravacao: a write failed, the version must not replace the old
    int vaga = -1;          // gravacao: the temporary's slot among those a signal removes
};

std::string diretorioDe(const std::string& caminho) {
    const std::size_t barra = caminho.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return caminho.substr(0, barra);
}

std::string nomeDe(const std::string& caminho) {
    const std::size_t barra = caminho.rfind('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

bool ehDiretorio(const std::string& caminho) {
    struct stat st {};
    return ::stat(caminho.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The data directory of an installation: <directory of the executable>/../share/korventa.
std::string diretorioDados() {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = 0;
    const std::string bin = diretorioDe(exe);
    return bin + "/../share/korventa";
}

// Where an installation file named without a directory lies, or "" for any other name.
std::string caminhoInstalacao(std::string_view nome) {
    static constexpr std::string_view instalacao[] = {"TELAS.LKD", "RELATOR.LKD", "identif.des"};
    const bool ehInstalacao =
        std::any_of(std::begin(instalacao), std::end(instalacao),
                    [&](std::string_view i) { return iguaisSemCaixa(nome, i); });
    if (!ehInstalacao) return {};
    const std::string dir = diretorioDados();
    return dir.empty() ? std::string{} : resolverCaminho(dir + "/" + std::string(nome));
}

// The error number of a failed open or create of `caminho`.
int erroAbertura(int e, const std::string& caminho) {
    switch (e) {
    case ENOENT:
        // The file is missing, or a directory on its way.
        return ehDiretorio(diretorioDe(caminho)) ? erro::arquivoNaoEncontrado
                                                 : erro::caminhoNaoEncontrado;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return erro::caminhoNaoEncontrado;
    case EMFILE:
    case ENFILE: return erro::arquivosDemais;
    case ENOSPC:
    case EDQUOT: return erro::escrita;
    default: return erro::acessoNegado; // EACCES, EPERM, EISDIR, EROFS, ...
    }
}

int fecharDescritor(int fd) {
    // close is not retried on EINTR: the descriptor is gone either way on Linux.
    return ::close(fd) == 0 ? 0 : errno;
}

void sincronizarDiretorio(const std::string& diretorio) {
    const int fd = ::open(diretorio.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is done; a directory that cannot be flushed does not undo it.
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

struct Plataforma::ArquivosAbertos {
    std::vector<std::optional<ArquivoAberto>> tabela;

    ArquivoAberto* achar(Arquivo a) {
        if (a < 0 || static_cast<std::size_t>(a) >= tabela.size()) return nullptr;
        auto& slot = tabela[static_cast<std::size_t>(a)];
        return slot ? &*slot : nullptr;
    }
    Arquivo guardar(ArquivoAberto aberto) {
        for (std::size_t i = 0; i < tabela.size(); ++i) {
            if (!tabela[i]) {
                tabela[i] = std::move(aberto);
                return static_cast<Arquivo>(i);
            }
        }
        tabela.emplace_back(std::move(aberto));
        return static_cast<Arquivo>(tabela.size() - 1);
    }
    void liberar(Arquivo a) { tabela[static_cast<std::size_t>(a)].reset(); }
};

Plataforma::Plataforma() : arquivos_(std::make_unique<ArquivosAbertos>()) {}

Plataforma::~Plataforma() {
    // A version never closed never replaces its file.
    for (auto& slot : arquivos_->tabela) {
        if (!slot) continue;
        if (slot->fd >= 0) ::close(slot->fd);
        if (slot->modo == ModoArquivo::gravacao) {
            ::unlink(slot->temporario.c_str());
            temporarios::esquecer(slot->vaga);
        }
    }
}

namespace {

int abrirExistente(const std::string& caminho, ModoArquivo modo, ArquivoAberto& aberto) {
    const int flags = (modo == ModoArquivo::leitura ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    // O_NONBLOCK keeps a FIFO or device from hanging the open; it is refused below anyway.
    const int fd = ::open(caminho.c_str(), flags | O_NONBLOCK);
    if (fd < 0) return erroAbertura(errno, caminho);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return erro::acessoNegado;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    aberto.fd = fd;
    aberto.modo = modo;
    return 0;
}

// The file a save to `caminho` replaces or creates: through symbolic links, live or
// dangling, to the name the last one gives (relative to the link's own directory). A
// chain too long or looping is left as it is, and the save then replaces the link.
std::string seguirLigacoes(std::string caminho) {
    for (int n = 0; n < 40; ++n) {
        struct stat lst {};
        if (::lstat(caminho.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return caminho;
        char alvo[PATH_MAX];
        const ssize_t k = ::readlink(caminho.c_str(), alvo, sizeof alvo - 1);
        if (k <= 0) return caminho;
        const std::string destino(alvo, static_cast<std::size_t>(k));
        caminho = destino.front() == '/' || caminho.find('/') == std::string::npos
                      ? destino
                      : diretorioDe(caminho) + "/" + destino;
    }
    return caminho;
}

// Whether the process may write the existing file. The superuser may write anything, so
// for it a file that grants writing to nobody is one kept read-only on purpose.
bool podeEscrever(const std::string& caminho, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
    return ::faccessat(AT_FDCWD, caminho.c_str(), W_OK, AT_EACCESS) == 0;
}

int abrirVersaoNova(std::string destino, ArquivoAberto& aberto) {
    destino = seguirLigacoes(std::move(destino));
    struct stat st {};
    const bool haAntigo = ::stat(destino.c_str(), &st) == 0;
    if (haAntigo && !S_ISREG(st.st_mode)) return erro::acessoNegado;
    if (haAntigo && !podeEscrever(destino, st)) return erro::acessoNegado;
    const std::string diretorio = diretorioDe(destino);
    if (!ehDiretorio(diretorio)) return erro::caminhoNaoEncontrado;
    // Hidden, and short enough for any name length.
    std::string base(1, '.');
    base += nomeDe(destino).substr(0, 64);
    base += ".kv" + std::to_string(static_cast<long>(::getpid())) + "-";
    for (int n = 0; n < 1000; ++n) {
        std::string temporario = diretorio + "/" + base + std::to_string(n);
        // Noted before it exists, so that no signal finds it unnoted; the name is this
        // process's own, so removing it when the creation fails harms nobody.
        const int vaga = temporarios::anotar(temporario);
        const int fd = ::open(temporario.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int e = errno;
            temporarios::esquecer(vaga);
            if (e == EEXIST) continue;
            return erroAbertura(e, temporario);
        }
        if (haAntigo) (void)::fchmod(fd, st.st_mode & 07777);
        aberto.fd = fd;
        aberto.modo = ModoArquivo::gravacao;
        aberto.destino = std::move(destino);
        aberto.temporario = std::move(temporario);
        aberto.vaga = vaga;
        return 0;
    }
    return erro::acessoNegado;
}

} // namespace

int Plataforma::abrirArquivo(std::string_view nome, ModoArquivo modo, Arquivo& arquivo) {
    arquivo = semArquivo;
    const std::string caminho = resolverCaminho(nome);
    if (caminho.empty()) return erro::arquivoNaoEncontrado;
    if (caminho.back() == '/') return erro::acessoNegado; // a directory, not a file
    ArquivoAberto aberto;
    int r = modo == ModoArquivo::gravacao ? abrirVersaoNova(caminho, aberto)
                                          : abrirExistente(caminho, modo, aberto);
    if (r == erro::arquivoNaoEncontrado && modo == ModoArquivo::leitura) {
        // The installation's read-only files: the current directory first, then the data
        // directory next to the program.
        const std::string instalado = caminhoInstalacao(nome);
        if (!instalado.empty()) r = abrirExistente(instalado, modo, aberto);
    }
    if (r != 0) return r;
    arquivo = arquivos_->guardar(std::move(aberto));
    return 0;
}

namespace {

// A character device or a FIFO that a whole file goes to: written straight, since it can
// be neither replaced nor renamed over. -1 when `caminho` is not one.
int abrirFluxo(const std::string& caminho, int& erroAbrir) {
    erroAbrir = 0;
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) return -1;
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) return -1;
    // O_NONBLOCK: a FIFO with no reader is refused (ENXIO) rather than waited on for ever.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        erroAbrir = erro::acessoNegado;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int escreverTudo(int fd, const std::uint8_t* o, std::size_t tamanho) {
    std::size_t escritos = 0;
    while (escritos < tamanho) {
        const ssize_t n = ::write(fd, o + escritos, tamanho - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return erro::escrita; // ENOSPC and EDQUOT included
        escritos += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

int Plataforma::gravarArquivoInteiro(std::string_view nome, std::span<const std::uint8_t> bytes) {
    const std::string caminho = resolverCaminho(nome);
    int erroFluxo = 0;
    if (!caminho.empty() && caminho.back() != '/') {
        const int fd = abrirFluxo(caminho, erroFluxo);
        if (fd >= 0) {
            const int e = escreverTudo(fd, bytes.data(), bytes.size());
            const int f = fecharDescritor(fd);
            return e != 0 ? e : (f != 0 && f != EINTR ? erro::escrita : 0);
        }
        if (erroFluxo != 0) return erroFluxo;
    }
    Arquivo a = semArquivo;
    if (const int r = abrirArquivo(nome, ModoArquivo::gravacao, a)) return r;
    if (const int r = escreverArquivo(a, bytes.data(), bytes.size())) {
        descartarArquivo(a);
        return r;
    }
    return fecharArquivo(a);
}

LeituraArquivo Plataforma::lerArquivoInteiro(std::string_view nome, std::size_t maximo) {
    LeituraArquivo r;
    Arquivo a = semArquivo;
    r.erroAbertura = abrirArquivo(nome, ModoArquivo::leitura, a);
    if (r.erroAbertura != 0) return r;
    std::uint64_t tamanho = 0;
    // The size is only a hint for the buffer: the read goes to the end, whatever it is.
    if (tamanhoArquivo(a, tamanho) == 0) {
        r.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(tamanho, maximo)));
    }
    std::array<std::uint8_t, 16384> bloco{};
    while (r.bytes.size() < maximo) {
        std::size_t lidos = 0;
        const std::size_t pedir = std::min(bloco.size(), maximo - r.bytes.size());
        r.erroLeitura = lerArquivo(a, bloco.data(), pedir, lidos);
        if (r.erroLeitura != 0) break;
        r.bytes.insert(r.bytes.end(), bloco.begin(),
                       bloco.begin() + static_cast<std::ptrdiff_t>(lidos));
        if (lidos < pedir) break; // the end of the file
    }
    const int erroFecho = fecharArquivo(a);
    if (r.erroLeitura == 0) r.erroLeitura = erroFecho;
    return r;
}

int Plataforma::lerArquivo(Arquivo arquivo, void* destino, std::size_t tamanho,
                           std::size_t& lidos) {
    lidos = 0;
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    auto* d = static_cast<std::uint8_t*>(destino);
    while (lidos < tamanho) {
        const ssize_t n = ::read(a->fd, d + lidos, tamanho - lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return erro::leitura;
        if (n == 0) break; // end of file: a short read, the caller judges it
        lidos += static_cast<std::size_t>(n);
    }
    return 0;
}

int Plataforma::escreverArquivo(Arquivo arquivo, const void* origem, std::size_t tamanho) {
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    if (a->modo == ModoArquivo::leitura) return erro::acessoNegado;
    const auto* o = static_cast<const std::uint8_t*>(origem);
    std::size_t escritos = 0;
    while (escritos < tamanho) {
        const ssize_t n = ::write(a->fd, o + escritos, tamanho - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            a->falhou = true;
            return erro::escrita; // ENOSPC and EDQUOT included: a full disk is a write error
        }
        escritos += static_cast<std::size_t>(n);
    }
    return 0;
}

int Plataforma::posicionarArquivo(Arquivo arquivo, std::uint64_t posicao) {
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    if (posicao > static_cast<std::uint64_t>(LLONG_MAX)) return erro::leitura;
    if (::lseek(a->fd, static_cast<off_t>(posicao), SEEK_SET) < 0) return erro::leitura;
    return 0;
}

int Plataforma::tamanhoArquivo(Arquivo arquivo, std::uint64_t& tamanho) {
    tamanho = 0;
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    struct stat st {};
    if (::fstat(a->fd, &st) != 0) return erro::leitura;
    tamanho = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

namespace {

// Flushes the new version and closes its descriptor; false when it is not complete on the
// disk, the temporary then removed.
bool concluirVersao(ArquivoAberto& a) {
    if (a.fd < 0) return !a.falhou;
    bool completo = !a.falhou && ::fsync(a.fd) == 0;
    completo = fecharDescritor(a.fd) == 0 && completo;
    a.fd = -1;
    if (!completo) {
        a.falhou = true;
        ::unlink(a.temporario.c_str());
        temporarios::esquecer(a.vaga);
    }
    return completo;
}

} // namespace

int Plataforma::concluirArquivo(Arquivo arquivo) {
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    if (a->modo != ModoArquivo::gravacao) return 0;
    return concluirVersao(*a) ? 0 : erro::escrita;
}

int Plataforma::fecharArquivo(Arquivo arquivo) {
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return erro::arquivoNaoAberto;
    ArquivoAberto aberto = std::move(*a);
    arquivos_->liberar(arquivo);
    if (aberto.modo != ModoArquivo::gravacao) {
        const int e = fecharDescritor(aberto.fd);
        return (e != 0 && e != EINTR && aberto.modo == ModoArquivo::leituraEscrita) ? erro::escrita
                                                                                    : 0;
    }
    // The new version replaces the old only once it is complete and on the disk.
    if (!concluirVersao(aberto)) return erro::escrita;
    const bool renomeado = ::rename(aberto.temporario.c_str(), aberto.destino.c_str()) == 0;
    const int e = errno;
    if (!renomeado) ::unlink(aberto.temporario.c_str());
    temporarios::esquecer(aberto.vaga);
    if (!renomeado) {
        return (e == EACCES || e == EPERM || e == EROFS || e == EISDIR) ? erro::acessoNegado
                                                                        : erro::escrita;
    }
    sincronizarDiretorio(diretorioDe(aberto.destino));
    return 0;
}

void Plataforma::descartarArquivo(Arquivo arquivo) {
    ArquivoAberto* a = arquivos_->achar(arquivo);
    if (a == nullptr) return;
    if (a->modo != ModoArquivo::gravacao) {
        fecharArquivo(arquivo);
        return;
    }
    if (a->fd >= 0) ::close(a->fd);
    ::unlink(a->temporario.c_str());
    temporarios::esquecer(a->vaga);
    arquivos_->liberar(arquivo);
}

int Plataforma::criarDiretorio(std::string_view nome) {
    std::string d = resolverCaminho(nome);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (d.empty()) return erro::caminhoNaoEncontrado;
    // Each missing component in turn, from the top.
    for (std::size_t fim = d.find('/', 1);; fim = d.find('/', fim + 1)) {
        const std::string parte = d.substr(0, fim);
        if (!ehDiretorio(parte) && ::mkdir(parte.c_str(), 0777) != 0 && errno != EEXIST) {
            return erroAbertura(errno, parte);
        }
        if (fim == std::string::npos) break;
    }
    return ehDiretorio(d) ? 0 : erro::acessoNegado;
}

std::string diretorioDadosInstalacao() {
    const std::string dir = diretorioDados();
    if (dir.empty()) return {};
    char* real = ::realpath(dir.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string r = real;
    std::free(real);
    return ehDiretorio(r) ? r : std::string{};
}

std::uint64_t Plataforma::espacoLivre(std::string_view diretorio) {
    std::string d = resolverCaminho(diretorio);
    if (d.empty()) d.push_back('.');
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    // A directory that does not exist yet lies on the drive of its nearest existing parent.
    for (int n = 0; n < 256 && !ehDiretorio(d); ++n) {
        if (d == "/" || d == ".") break;
        d = diretorioDe(d);
    }
    struct statvfs sv {};
    if (::statvfs(d.c_str(), &sv) != 0) return 0;
    return static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
}

std::vector<std::string> Plataforma::listarArquivos(std::string_view diretorio,
                                                    std::string_view padrao) {
    std::vector<std::string> nomes;
    std::string d = resolverCaminho(diretorio);
    if (d.empty()) d.push_back('.');
    if (d.back() != '/') d += '/';
    DIR* dir = ::opendir(d.c_str());
    if (dir == nullptr) return nomes;
    while (const dirent* e = ::readdir(dir)) {
        const std::string nome = e->d_name;
        // No DOS name starts with a dot; hidden files (a save in progress among them) are
        // not the program's.
        if (nome.empty() || nome.front() == '.') continue;
        if (!casaPadrao(nome, padrao)) continue;
        struct stat st {};
        if (::stat((d + nome).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        nomes.push_back(nome);
    }
    ::closedir(dir);
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

} // namespace korventa::plataforma
