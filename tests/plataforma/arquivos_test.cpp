// The shared file code: names without case, DOS paths, atomic saves, reads, listing and
// the error numbers. Each test runs in a fresh directory of its own.
#include "plataforma/caminhos.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korventa::plataforma {
namespace {

namespace fs = std::filesystem;

class Arquivos : public ::testing::Test {
protected:
    fs::path anterior = fs::current_path();
    fs::path pasta;
    PlataformaMemoria p;

    void SetUp() override {
        char modelo[] = "/tmp/korventa-arquivos.XXXXXX";
        pasta = ::mkdtemp(modelo);
        fs::current_path(pasta);
    }
    void TearDown() override {
        fs::current_path(anterior);
        // A test may leave a directory read-only.
        std::error_code e;
        for (const auto& d : fs::recursive_directory_iterator(pasta, e)) {
            if (d.is_directory() && !d.is_symlink()) {
                fs::permissions(d.path(), fs::perms::owner_all, fs::perm_options::add, e);
            }
        }
        fs::remove_all(pasta);
    }
    static void criar(const fs::path& nome, const std::string& bytes) {
        if (!nome.parent_path().empty()) fs::create_directories(nome.parent_path());
        std::ofstream(nome, std::ios::binary) << bytes;
    }
    static std::string conteudo(const fs::path& nome) {
        std::ifstream f(nome, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // Every entry of a directory, hidden ones included.
    static std::vector<std::string> entradas(const fs::path& d = ".") {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string lerTudo(std::string_view nome) {
        Arquivo a = semArquivo;
        if (p.abrirArquivo(nome, ModoArquivo::leitura, a) != 0) return "<erro>";
        char b[256];
        std::size_t lidos = 0;
        p.lerArquivo(a, b, sizeof b, lidos);
        p.fecharArquivo(a);
        return std::string(b, lidos);
    }
    int gravar(std::string_view nome, const std::string& bytes) {
        Arquivo a = semArquivo;
        if (int e = p.abrirArquivo(nome, ModoArquivo::gravacao, a)) return e;
        if (int e = p.escreverArquivo(a, bytes.data(), bytes.size())) {
            p.descartarArquivo(a);
            return e;
        }
        return p.fecharArquivo(a);
    }
};

TEST_F(Arquivos, NomesSemCaixaECaminhosDosEmCadaComponente) {
    criar("korventa.car", "cargos");
    criar("Linhas/Sub/mont01.lin", "linha");
    const std::string absoluto = pasta.string();
    std::string dosAbsoluto = "C:" + absoluto + "\\LINHAS\\SUB\\MONT01.LIN";
    std::replace(dosAbsoluto.begin(), dosAbsoluto.end(), '/', '\\');
    for (const std::string& nome : {std::string("KORVENTA.CAR"), std::string("C:KORVENTA.CAR"),
                                    std::string("./Korventa.Car")}) {
        EXPECT_EQ(lerTudo(nome), "cargos") << nome;
    }
    for (const std::string& nome :
         {std::string("LINHAS\\SUB\\MONT01.LIN"), std::string("c:linhas/sub/Mont01.lin"),
          std::string("linhas\\sub\\..\\SUB\\MONT01.LIN"), dosAbsoluto}) {
        EXPECT_EQ(lerTudo(nome), "linha") << nome;
    }
    // An exact match wins over one without case.
    criar("KORVENTA.CAR", "exato");
    EXPECT_EQ(lerTudo("KORVENTA.CAR"), "exato");
    EXPECT_EQ(lerTudo("korventa.car"), "cargos");
    EXPECT_EQ(lerTudo("Korventa.car"), "exato"); // the first by byte order
}

TEST_F(Arquivos, GravarSubstituiOArquivoQueCasouOuCriaComONomeDado) {
    criar("korventa.cnf", "velho");
    criar("Linhas/x", "");
    ASSERT_EQ(gravar("KORVENTA.CNF", "novo"), 0);
    ASSERT_EQ(gravar("LINHAS\\MONT02.LIN", "criado"), 0);
    EXPECT_EQ(entradas(), (std::vector<std::string>{"Linhas", "korventa.cnf"}));
    EXPECT_EQ(conteudo("korventa.cnf"), "novo");
    EXPECT_EQ(entradas("Linhas"), (std::vector<std::string>{"MONT02.LIN", "x"}));
    EXPECT_EQ(conteudo("Linhas/MONT02.LIN"), "criado");
}

TEST_F(Arquivos, GravacaoSoSubstituiNoFechamento) {
    criar("KORVENTA.CAR", "antigo");
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), 0);
    ASSERT_EQ(p.escreverArquivo(a, "novo conteudo", 13), 0);
    std::uint64_t tamanho = 0;
    EXPECT_EQ(p.tamanhoArquivo(a, tamanho), 0);
    EXPECT_EQ(tamanho, 13u);
    // Until the close the old version is what a crash would leave.
    EXPECT_EQ(conteudo("KORVENTA.CAR"), "antigo");
    EXPECT_EQ(p.fecharArquivo(a), 0);
    EXPECT_EQ(conteudo("KORVENTA.CAR"), "novo conteudo");
    EXPECT_EQ(entradas(), std::vector<std::string>{"KORVENTA.CAR"});
    // The handle is gone.
    EXPECT_EQ(p.fecharArquivo(a), erro::arquivoNaoAberto);
}

TEST_F(Arquivos, DescartarOuAbandonarDeixaOAntigoIntacto) {
    const std::string antigo("\x00\x01\xFF antigo", 10);
    criar("KORVENTA.CAR", antigo);
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), 0);
    ASSERT_EQ(p.escreverArquivo(a, "x", 1), 0);
    p.descartarArquivo(a);
    EXPECT_EQ(conteudo("KORVENTA.CAR"), antigo);
    EXPECT_EQ(entradas(), std::vector<std::string>{"KORVENTA.CAR"});
    {
        // A platform that ends with a version still open never installs it.
        PlataformaMemoria q;
        ASSERT_EQ(q.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a), 0);
        ASSERT_EQ(q.escreverArquivo(a, "y", 1), 0);
        ASSERT_EQ(q.abrirArquivo("NOVO.CAR", ModoArquivo::gravacao, a), 0);
    }
    EXPECT_EQ(conteudo("KORVENTA.CAR"), antigo);
    EXPECT_EQ(entradas(), std::vector<std::string>{"KORVENTA.CAR"});
}

TEST_F(Arquivos, EscritaQueFalhaNoDiscoNaoSubstituiNemAoFechar) {
    criar("KORVENTA.CAR", "antigo");
    // A file size limit makes the disk refuse the write, as a full one would.
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    Arquivo a = semArquivo;
    const int aberto = p.abrirArquivo("KORVENTA.CAR", ModoArquivo::gravacao, a);
    const int escrita = p.escreverArquivo(a, "novo conteudo", 13);
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    ASSERT_EQ(aberto, 0);
    EXPECT_EQ(escrita, erro::escrita);
    EXPECT_EQ(p.fecharArquivo(a), erro::escrita);
    EXPECT_EQ(conteudo("KORVENTA.CAR"), "antigo");
    EXPECT_EQ(entradas(), std::vector<std::string>{"KORVENTA.CAR"});
}

TEST_F(Arquivos, SubstituicaoGuardaPermissoesESegueLigacoes) {
    criar("real.lin", "velho");
    ::chmod("real.lin", 0640);
    fs::create_symlink("real.lin", "LIGADO.LIN");
    ASSERT_EQ(gravar("ligado.lin", "novo"), 0);
    EXPECT_TRUE(fs::is_symlink("LIGADO.LIN"));
    EXPECT_EQ(conteudo("real.lin"), "novo");
    struct stat st {};
    ASSERT_EQ(::stat("real.lin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Arquivos, LigacaoPendenteCriaOArquivoQueNomeia) {
    // Live or dangling, a link is followed: the file it names gets the version, the link
    // stays a link. A relative target is taken from the link's own directory.
    fs::create_directory("DADOS");
    fs::create_symlink("NOVO.LIN", "DADOS/PENDENTE.LIN");
    fs::create_symlink("DADOS/PENDENTE.LIN", "CADEIA.LIN");
    ASSERT_EQ(gravar("dados/pendente.lin", "um"), 0);
    EXPECT_TRUE(fs::is_symlink("DADOS/PENDENTE.LIN"));
    EXPECT_EQ(conteudo("DADOS/NOVO.LIN"), "um");
    ASSERT_EQ(gravar("CADEIA.LIN", "dois"), 0);
    EXPECT_TRUE(fs::is_symlink("CADEIA.LIN"));
    EXPECT_EQ(conteudo("DADOS/NOVO.LIN"), "dois");
    // Pointing into a directory that does not exist, it is a path not found.
    fs::create_symlink("SEM/ALVO.LIN", "PERDIDO.LIN");
    EXPECT_EQ(gravar("PERDIDO.LIN", "tres"), erro::caminhoNaoEncontrado);
    EXPECT_TRUE(fs::is_symlink("PERDIDO.LIN"));
    EXPECT_EQ(entradas(), (std::vector<std::string>{"CADEIA.LIN", "DADOS", "PERDIDO.LIN"}));
}

TEST_F(Arquivos, SoLeituraNaoESubstituido) {
    // The directory lets the rename through; the file's own permissions refuse the save,
    // for the superuser too when the file grants writing to nobody.
    criar("TRAVADO.LIN", "velho");
    ::chmod("TRAVADO.LIN", 0444);
    fs::create_symlink("TRAVADO.LIN", "LIGADO.LIN");
    for (const char* nome : {"travado.lin", "LIGADO.LIN"}) {
        EXPECT_EQ(gravar(nome, "novo"), erro::acessoNegado) << nome;
        EXPECT_EQ(p.gravarArquivoInteiro(nome, std::vector<std::uint8_t>{'n'}), erro::acessoNegado)
            << nome;
    }
    EXPECT_EQ(conteudo("TRAVADO.LIN"), "velho");
    EXPECT_EQ(entradas(), (std::vector<std::string>{"LIGADO.LIN", "TRAVADO.LIN"}));
    // A write permission for anyone is enough for the superuser; the owner's is what an
    // owner needs.
    ::chmod("TRAVADO.LIN", ::geteuid() == 0 ? 0440 | 0002 : 0644);
    EXPECT_EQ(gravar("TRAVADO.LIN", "novo"), 0);
    EXPECT_EQ(conteudo("TRAVADO.LIN"), "novo");
}

TEST_F(Arquivos, ConjuntoSoSubstituiDepoisDeConcluirTodos) {
    criar("P-1.PNG", "velho 1");
    criar("P-2.PNG", "velho 2");
    std::vector<Arquivo> conjunto;
    for (const char* nome : {"P-1.PNG", "P-2.PNG", "P-3.PNG"}) {
        Arquivo a = semArquivo;
        ASSERT_EQ(p.abrirArquivo(nome, ModoArquivo::gravacao, a), 0);
        ASSERT_EQ(p.escreverArquivo(a, "novo", 4), 0);
        ASSERT_EQ(p.concluirArquivo(a), 0);
        conjunto.push_back(a);
    }
    // Concluded, every version is on the disk and none is in place.
    EXPECT_EQ(conteudo("P-1.PNG"), "velho 1");
    EXPECT_EQ(entradas().size(), 5u);
    p.descartarArquivo(conjunto[2]);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(p.fecharArquivo(conjunto[i]), 0);
    EXPECT_EQ(entradas(), (std::vector<std::string>{"P-1.PNG", "P-2.PNG"}));
    EXPECT_EQ(conteudo("P-2.PNG"), "novo");
}

TEST_F(Arquivos, SinalDuranteAGravacaoApagaOTemporario) {
    // A process that nobody else has taken the ending signals from (a batch tool): the
    // signal still ends it, and only the old file is left. An ignored signal stays so.
    for (int sinal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        criar("KORVENTA.CNF", "velho");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlataformaMemoria q;
            Arquivo a = semArquivo;
            if (q.abrirArquivo("KORVENTA.CNF", ModoArquivo::gravacao, a) != 0) ::_exit(10);
            if (q.escreverArquivo(a, "meio", 4) != 0) ::_exit(11);
            ::raise(sinal);
            ::_exit(12);
        }
        int st = 0;
        ASSERT_EQ(::waitpid(pid, &st, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(st)) << sinal << " status " << st;
        EXPECT_EQ(WTERMSIG(st), sinal);
        EXPECT_EQ(entradas(), std::vector<std::string>{"KORVENTA.CNF"}) << sinal;
        EXPECT_EQ(conteudo("KORVENTA.CNF"), "velho");
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGHUP, SIG_IGN);
        PlataformaMemoria q;
        Arquivo a = semArquivo;
        if (q.abrirArquivo("KORVENTA.CNF", ModoArquivo::gravacao, a) != 0) ::_exit(10);
        ::raise(SIGHUP);
        ::_exit(q.fecharArquivo(a) == 0 ? 0 : 11);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_EQ(conteudo("KORVENTA.CNF"), "");
}

TEST_F(Arquivos, LeiturasCurtasPosicaoETamanho) {
    criar("DADOS.BIN", "0123456789");
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("dados.bin", ModoArquivo::leitura, a), 0);
    char b[16];
    std::size_t lidos = 99;
    EXPECT_EQ(p.lerArquivo(a, b, 4, lidos), 0);
    EXPECT_EQ(std::string(b, lidos), "0123");
    EXPECT_EQ(p.lerArquivo(a, b, 16, lidos), 0); // comes up short: no error, the count says
    EXPECT_EQ(std::string(b, lidos), "456789");
    EXPECT_EQ(p.lerArquivo(a, b, 16, lidos), 0);
    EXPECT_EQ(lidos, 0u);
    EXPECT_EQ(p.posicionarArquivo(a, 8), 0);
    EXPECT_EQ(p.lerArquivo(a, b, 16, lidos), 0);
    EXPECT_EQ(std::string(b, lidos), "89");
    EXPECT_EQ(p.posicionarArquivo(a, 100), 0); // beyond the end: reads come up empty
    EXPECT_EQ(p.lerArquivo(a, b, 16, lidos), 0);
    EXPECT_EQ(lidos, 0u);
    std::uint64_t tamanho = 0;
    EXPECT_EQ(p.tamanhoArquivo(a, tamanho), 0);
    EXPECT_EQ(tamanho, 10u);
    // Read only: writing is refused.
    EXPECT_EQ(p.escreverArquivo(a, "x", 1), erro::acessoNegado);
    EXPECT_EQ(p.fecharArquivo(a), 0);
}

TEST_F(Arquivos, LeituraEscritaAlteraNoLugar) {
    criar("K.CAR", "abcdef");
    Arquivo a = semArquivo;
    ASSERT_EQ(p.abrirArquivo("k.car", ModoArquivo::leituraEscrita, a), 0);
    ASSERT_EQ(p.posicionarArquivo(a, 2), 0);
    ASSERT_EQ(p.escreverArquivo(a, "XY", 2), 0);
    char b[8];
    std::size_t lidos = 0;
    ASSERT_EQ(p.lerArquivo(a, b, 8, lidos), 0);
    EXPECT_EQ(std::string(b, lidos), "ef");
    EXPECT_EQ(p.fecharArquivo(a), 0);
    EXPECT_EQ(conteudo("K.CAR"), "abXYef");
}

TEST_F(Arquivos, CodigosDeErro) {
    criar("ARQ.TXT", "x");
    fs::create_directory("PASTA");
    ::mkfifo("FILA", 0600);
    struct Caso {
        const char* nome;
        ModoArquivo modo;
        int erro;
    };
    const Caso casos[] = {
        {"NADA.TXT", ModoArquivo::leitura, erro::arquivoNaoEncontrado},
        {"NADA.TXT", ModoArquivo::leituraEscrita, erro::arquivoNaoEncontrado},
        {"", ModoArquivo::leitura, erro::arquivoNaoEncontrado},
        {"SEM\\NADA.TXT", ModoArquivo::leitura, erro::caminhoNaoEncontrado},
        {"SEM\\NADA.TXT", ModoArquivo::gravacao, erro::caminhoNaoEncontrado},
        {"ARQ.TXT\\X", ModoArquivo::leitura, erro::caminhoNaoEncontrado},
        {"ARQ.TXT\\X", ModoArquivo::gravacao, erro::caminhoNaoEncontrado},
        {"PASTA", ModoArquivo::leitura, erro::acessoNegado},
        {"pasta", ModoArquivo::leituraEscrita, erro::acessoNegado},
        {"PASTA", ModoArquivo::gravacao, erro::acessoNegado},
        {"PASTA\\", ModoArquivo::gravacao, erro::acessoNegado},
        {"FILA", ModoArquivo::leitura, erro::acessoNegado},
        {"FILA", ModoArquivo::gravacao, erro::acessoNegado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Arquivo a = 12345;
        EXPECT_EQ(p.abrirArquivo(c.nome, c.modo, a), c.erro);
        EXPECT_EQ(a, semArquivo);
    }
    EXPECT_EQ(entradas(), (std::vector<std::string>{"ARQ.TXT", "FILA", "PASTA"}));
}

TEST_F(Arquivos, SemPermissao) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes everything";
    criar("TRAVADO.TXT", "x");
    ::chmod("TRAVADO.TXT", 0);
    fs::create_directory("SOLEITURA");
    criar("SOLEITURA/A.TXT", "a");
    ::chmod("SOLEITURA", 0555);
    Arquivo a = semArquivo;
    EXPECT_EQ(p.abrirArquivo("TRAVADO.TXT", ModoArquivo::leitura, a), erro::acessoNegado);
    EXPECT_EQ(p.abrirArquivo("SOLEITURA\\A.TXT", ModoArquivo::gravacao, a), erro::acessoNegado);
    EXPECT_EQ(conteudo("SOLEITURA/A.TXT"), "a");
}

TEST_F(Arquivos, HandleInvalidoResponde103) {
    char b[1];
    std::size_t lidos = 0;
    std::uint64_t t = 0;
    for (Arquivo a : {semArquivo, 0, 7, 1 << 20}) {
        EXPECT_EQ(p.lerArquivo(a, b, 1, lidos), erro::arquivoNaoAberto);
        EXPECT_EQ(p.escreverArquivo(a, b, 1), erro::arquivoNaoAberto);
        EXPECT_EQ(p.posicionarArquivo(a, 0), erro::arquivoNaoAberto);
        EXPECT_EQ(p.tamanhoArquivo(a, t), erro::arquivoNaoAberto);
        EXPECT_EQ(p.fecharArquivo(a), erro::arquivoNaoAberto);
        p.descartarArquivo(a);
    }
}

TEST_F(Arquivos, ArquivosDemaisResponde4) {
    criar("A.TXT", "a");
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &antes), 0);
    rlimit baixo = antes;
    baixo.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &baixo), 0);
    std::vector<Arquivo> abertos;
    int r = 0;
    for (int i = 0; i < 100 && r == 0; ++i) {
        Arquivo a = semArquivo;
        r = p.abrirArquivo("A.TXT", ModoArquivo::leitura, a);
        if (r == 0) abertos.push_back(a);
    }
    for (Arquivo a : abertos) p.fecharArquivo(a);
    ::setrlimit(RLIMIT_NOFILE, &antes);
    EXPECT_EQ(r, erro::arquivosDemais);
}

TEST_F(Arquivos, ListarSoArquivosComunsQueCasamComOPadrao) {
    criar("A.LIN", "");
    criar("b.lin", "");
    criar("C.TXT", "");
    criar("LEIAME", "");
    criar(".OCULTO.LIN", "");
    fs::create_directory("PASTA.LIN");
    fs::create_symlink("A.LIN", "L.LIN");
    fs::create_symlink("NADA", "QUEBRADO.LIN");
    fs::create_symlink("PASTA.LIN", "DIR.LIN");
    criar("Linhas/M1.LIN", "");
    criar("Linhas/m2.lin", "");
    criar("Linhas/Sub/M3.LIN", "");
    struct Caso {
        const char* diretorio;
        const char* padrao;
        std::vector<std::string> nomes;
    };
    const std::vector<Caso> casos{
        {"", "*.LIN", {"A.LIN", "L.LIN", "b.lin"}},
        {"", "*.lin", {"A.LIN", "L.LIN", "b.lin"}},
        {"", "?.*", {"A.LIN", "C.TXT", "L.LIN", "b.lin"}},
        {"", "*.*", {"A.LIN", "C.TXT", "L.LIN", "LEIAME", "b.lin"}},
        {"C:", "*.TXT", {"C.TXT"}},
        {"LINHAS\\", "*.LIN", {"M1.LIN", "m2.lin"}},
        {"c:linhas", "*.LIN", {"M1.LIN", "m2.lin"}},
        {"linhas/SUB/", "*.LIN", {"M3.LIN"}},
        {"NADA\\", "*.*", {}},
        {"A.LIN", "*.*", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.diretorio) + " " + c.padrao);
        EXPECT_EQ(p.listarArquivos(c.diretorio, c.padrao), c.nomes);
    }
}

TEST_F(Arquivos, EspacoLivreDaUnidadeDoDiretorio) {
    fs::create_directory("Linhas");
    struct statvfs sv {};
    ASSERT_EQ(::statvfs(".", &sv), 0);
    const std::uint64_t esperado = std::uint64_t{sv.f_bavail} * sv.f_frsize;
    // Free space moves as other processes write; a tolerance of 64 MB is plenty.
    const auto perto = [&](std::uint64_t v) {
        return (v > esperado ? v - esperado : esperado - v) < (64u << 20);
    };
    EXPECT_TRUE(perto(p.espacoLivre("")));
    EXPECT_TRUE(perto(p.espacoLivre("LINHAS\\")));
    EXPECT_TRUE(perto(p.espacoLivre("C:LINHAS\\NAO\\EXISTE\\"))); // its nearest parent
    EXPECT_GT(p.espacoLivre("C:\\"), 0u);
}

} // namespace
} // namespace korventa::plataforma
