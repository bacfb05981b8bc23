// macaco-gerador: a seeded random key script for korventa-roteiro, weighted to the keys the
// program uses and to whole gestures (a balancing and a walk through its views, every
// report), with save faults, printer faults and, for some seeds, files of
// the fuzz corpora in the working directory.
//
//   macaco-gerador --semente S --teclas K [--corpora DIR]
//
// The script goes to standard output. Its first lines say how to prepare the run, as
// comments that korventa-roteiro skips:
//
//   #! data DD/MM/AAAA        the system date of the run
//   #! arquivo ORIGEM NOME    a file of the corpora, laid into the working directory as NOME
//
// The same seed gives the same script on every machine: the generator is its own, not a
// library's distribution.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// splitmix64: small, fast, and the same everywhere.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : estado_(semente) {}
    std::uint64_t proximo() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..n-1
    std::size_t ate(std::size_t n) { return static_cast<std::size_t>(proximo() % n); }
    bool chance(int porMil) { return static_cast<int>(ate(1000)) < porMil; }

private:
    std::uint64_t estado_;
};

struct Opcao {
    std::string_view token; // a key by name, or a text in quotes
    int peso;
};

// The keys the program acts on, heavier where the screens use them most: moving between
// fields and options, choosing and leaving, the editors' function keys, digits for the
// numbers of every screen, a few letters and texts for names and answers.
// clang-format off
constexpr Opcao opcoes[] = {
    {"<Up>", 60}, {"<Down>", 70}, {"<Left>", 25}, {"<Right>", 25}, {"<Tab>", 60},
    {"<S-Tab>", 25}, {"<Enter>", 90}, {"<Esc>", 55}, {"<Home>", 8}, {"<End>", 8},
    {"<PgUp>", 12}, {"<PgDn>", 15}, {"<C-PgUp>", 5}, {"<C-PgDn>", 5}, {"<C-Home>", 4},
    {"<C-End>", 4}, {"<Ins>", 6}, {"<Del>", 20}, {"<BS>", 20},
    {"<F1>", 20}, {"<F2>", 15}, {"<F3>", 10}, {"<F4>", 8}, {"<F5>", 10}, {"<F6>", 10},
    {"<F7>", 2}, {"<F8>", 2}, {"<F9>", 2}, {"<F10>", 10},
    {"<C-F1>", 1}, {"<C-F5>", 1}, {"<C-F10>", 1},
    {"\"0\"", 10}, {"\"1\"", 12}, {"\"2\"", 9}, {"\"3\"", 8}, {"\"4\"", 7}, {"\"5\"", 8},
    {"\"6\"", 6}, {"\"7\"", 6}, {"\"8\"", 6}, {"\"9\"", 8},
    {"\"S\"", 6}, {"\"N\"", 6}, {"\"s\"", 5}, {"\"n\"", 5}, {"\"P\"", 4}, {"\"D\"", 3},
    {"\"E\"", 4}, {"\"A\"", 3}, {"\"X\"", 3}, {"\"x\"", 2}, {"\"Z\"", 2}, {"\"q\"", 2},
    {"\".\"", 8}, {"\",\"", 4}, {"\"-\"", 3}, {"\" \"", 8}, {"\"+\"", 1}, {"\"/\"", 1},
    {"\"\\\\\"", 1}, {"\":\"", 1}, {"\"Ç\"", 1},
    {"\"CAFETEIR\"", 6}, {"\"FOGAO4B\"", 5}, {"\"GELADEIR\"", 5}, {"\"NOVA\"", 6},
    {"\"LINHAS\\\\\"", 2}, {"\"C:\\\\\"", 2}, {"\"0.5\"", 4}, {"\"60\"", 4}, {"\"480\"", 2},
    {"\"100\"", 4}, {"\"99999\"", 1}, {"\"ENG. TESTE\"", 2}, {"\"MONTAR BASE\"", 2},
    {"\"1E3\"", 1},
    // What a user does from the main menu (ESC there puts the bar back on option 1), so
    // that random keys reach the screens behind the line picker too: balancing a sample
    // line, opening one in the editor, a new line, the list of lines, the settings, the
    // job positions, the print menu.
    {"<Esc> <Down> <Down> <Down> <Enter> \"CAFETEIR\" <Enter> <Tab> \"60\" <Enter>", 10},
    {"<Esc> <Down> <Down> <Down> <Enter> \"FOGAO4B\" <Enter> <Tab> \"7\" <Enter>", 5},
    {"<Esc> <Down> <Down> <Down> <Enter> <Enter>", 4},
    {"<Esc> <Down> <Enter> \"GELADEIR\" <Enter>", 5},
    {"<Esc> <Down> <Enter> \"NOVA\" <Enter>", 5},
    {"<Esc> <Down> <Enter> <Enter>", 3},
    {"<Esc> <Enter>", 3},
    {"<Esc> <Down> <Down> <Enter>", 4},
    {"<Esc> <Down> <Down> <Down> <Down> <Enter>", 6},
    // A complete balancing and a walk through every view of its results menu, as a user
    // reads a result: the summary, the operations and their precedences, the workers per
    // job position with the NP editor (CAFETEIR at 60 asks for one NP), the indirect and
    // absence editors, the totals, the stations a page on, back to the main menu; and every
    // report printed from there (the balancing report first, when a result exists). The
    // waits keep the keys after a balancing or a report from being taken by the F10 test
    // between trials and pages.
    {"<Esc> <Down> <Down> <Down> <Enter> \"CAFETEIR\" <Enter> <Tab> \"60\" <Enter> wait:100 "
     "<Enter> <Esc> <Down> <Enter> <PgDn> <F3> <PgUp> <F3> <Esc> <Down> <Enter> <F7> \"100\" "
     "<Tab> \"1\" <Esc> <Esc> <Down> <Enter> \"100\" <Tab> \"1\" <Esc> <Down> <Enter> \"10\" "
     "<Enter> <Esc> <Down> <Enter> <Esc> <Down> <Enter> <PgDn> <PgUp> <Esc> <Esc> <Esc>", 16},
    {"<Esc> <Down> <Down> <Down> <Enter> \"GELADEIR\" <Enter> <Tab> \"240\" <Enter> wait:100 "
     "<Enter> <Esc> <Down> <Enter> <C-PgDn> <F3> <Esc> <F3> <Esc> <Down> <Enter> <PgDn> <Esc> "
     "<Down> <Down> <Down> <Enter> <Esc> <Down> <Enter> <PgDn> <C-PgDn> <Esc> <Esc> <Esc>", 6},
    {"<Esc> <Down> <Down> <Down> <Down> <Enter> <Enter> wait:100 <Up> <Enter> wait:100 <Up> "
     "<Enter> wait:100 <Esc>", 6},
    {"<Esc> <Down> <Down> <Down> <Down> <Enter> <Enter> wait:100 <Down> <Enter> wait:100 <Down> "
     "<Enter> wait:100 <Esc>", 6},
};
// clang-format on

// Faults, each once in a while: saves that fail once (so the retry is played too) or for
// good, a disk that fills up, a printer that goes off line and comes back.
constexpr std::string_view falhas[] = {
    "fail:write:KORVENTA.CNF:1",
    "fail:write:KORVENTA.CAR:1",
    "fail:write:NOVA.LIN:1",
    "fail:write:CAFETEIR.LIN:1",
    "fail:create:FOGAO4B.LIN:1",
    "fail:create:KORVENTA.CAR:1",
    "fail:open:GELADEIR.LIN:1",
    "fail:write:NOVA.LIN",
    "fail:create:KORVENTA.CNF",
    "free:0",
    "free:300",
    "free:1000000000",
    "printer:offline",
    "printer:online",
    "printer:offline",
    "printer:online",
    "printer:speed:2000",
    "printer:speed:0",
    "fail:write:LPT1:1",
    "fail:write:LPT1:3",
};

constexpr std::string_view esperas[] = {"wait:20", "wait:200", "wait:1600", "wait:3100"};

constexpr std::string_view datas[] = {"15/03/1995", "31/12/1999", "01/01/2000",
                                      "29/02/2000", "24/12/2026", "31/12/2099"};

// How many keys a token stands for: a key by name is one, a text one per character, and
// a sequence the sum of its parts.
int teclasDe(std::string_view token) {
    int n = 0;
    bool texto = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c == '"') {
            texto = !texto;
        } else if (texto) {
            if (c == '\\') ++i;          // an escaped character
            if ((c & 0xC0) != 0x80) ++n; // UTF-8: count the first byte of each
        } else if (c == '<') {
            ++n;
        }
    }
    return n;
}

std::vector<fs::path> arquivos(const fs::path& dir, std::string_view prefixo) {
    std::vector<fs::path> r;
    std::error_code erro;
    for (const auto& e : fs::directory_iterator(dir, erro)) {
        if (e.is_regular_file() && e.path().filename().string().starts_with(prefixo)) {
            r.push_back(e.path());
        }
    }
    std::sort(r.begin(), r.end());
    return r;
}

int uso() {
    std::fputs("usage: macaco-gerador --semente S --teclas K [--corpora DIR]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t semente = 1;
    long teclas = 300;
    fs::path corpora;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i + 1 >= argc) return uso();
        if (a == "--semente") {
            semente = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--teclas") {
            teclas = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--corpora") {
            corpora = argv[++i];
        } else {
            return uso();
        }
    }
    if (teclas < 1) return uso();

    Sorteio s(semente * 0x2545F4914F6CDD1Dull + 1);
    std::string saida;
    saida += "#! data ";
    saida += datas[s.ate(std::size(datas))];
    saida += '\n';

    // One script in four works on files of the fuzz corpora: damaged settings, job
    // positions and lines, and now and then a foreign screen library.
    if (!corpora.empty() && s.chance(250)) {
        auto lancar = [&](const std::vector<fs::path>& de, std::string_view nome) {
            if (de.empty()) return;
            saida += "#! arquivo " + de[s.ate(de.size())].string() + " " + std::string(nome) + "\n";
        };
        const fs::path arquivosFuzz = corpora / "fuzz" / "corpus" / "arquivos";
        if (s.chance(500)) lancar(arquivos(arquivosFuzz, "car-"), "KORVENTA.CAR");
        if (s.chance(500)) lancar(arquivos(arquivosFuzz, "cnf-"), "KORVENTA.CNF");
        const std::vector<fs::path> linhas = arquivos(corpora / "linha" / "corpus" / "lin", "");
        constexpr std::string_view nomesLinha[] = {"CAFETEIR.LIN", "ESTRANHA.LIN", "NOVA.LIN"};
        for (std::string_view nome : nomesLinha) {
            if (s.chance(400)) lancar(linhas, nome);
        }
        if (s.chance(150)) lancar(arquivos(corpora / "fuzz" / "corpus" / "telas", ""), "TELAS.LKD");
    }

    // Memory running short makes every window fail with the window unit's error screen:
    // for one script in twenty, from some point on.
    long falhaMemoria =
        s.chance(50) ? static_cast<long>(s.ate(static_cast<std::size_t>(teclas))) : -1;

    // One token a line, so that a failing script can be cut down line by line (a
    // sequence of keys stays on its line: a user's whole gesture).
    int total = 0;
    for (const Opcao& o : opcoes) total += o.peso;
    saida += "<Enter>\n"; // past the start-up picture
    long feitas = 0;
    while (feitas < teclas) {
        if (s.chance(60)) {
            saida += esperas[s.ate(std::size(esperas))];
            saida += '\n';
        }
        if (s.chance(8)) {
            saida += falhas[s.ate(std::size(falhas))];
            saida += '\n';
        }
        if (falhaMemoria >= 0 && feitas >= falhaMemoria) {
            saida += "memory:3000\n";
            falhaMemoria = -1;
        }
        int r = static_cast<int>(s.ate(static_cast<std::size_t>(total)));
        const Opcao* o = opcoes;
        while (r >= o->peso) r -= (o++)->peso;
        saida += o->token;
        saida += '\n';
        feitas += teclasDe(o->token);
    }
    std::fwrite(saida.data(), 1, saida.size(), stdout);
    return 0;
}
