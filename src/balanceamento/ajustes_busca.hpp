// Every budget and tuning constant of the batch solving (the bounds' searches, the exact
// search, its local search, the solver's models, the portfolio and the policy around them),
// in one table: each with its default and why. Passed in by the caller; nothing below keeps
// a budget of its own. What the values were measured against is in docs/balanceamento.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korventa {

struct AjustesBusca {
    // ---- The policy (resolverLinha) ----------------------------------------------------
    // The exact search starts from the stations of at least so many trials: more trials
    // are cheap where the search would take long to shorten a poor start.
    std::uint16_t tentativasDoComeco = 1000;
    // The exact search is told to stop so many seconds before the time limit: on the longest
    // lines the solver's threads take some tenths of a second to wind down inside the
    // solver (0.3 to 0.8 s measured), and the call must still return within a second of it.
    double reservaParada = 0.3;
    // The exact search may end, unproven, once it holds so many stations or fewer (0: only
    // at its proof or its stop): the question of the shortest cycle for M stations asks
    // only whether M do.
    int postosBastam = 0;

    // ---- Resources ------------------------------------------------------------------------
    // What the whole search may hold, in MiB (0: 2,048; the batch tool's default is a quarter
    // of the machine's memory, at most 2,048). Every memo and solver lives within its share
    // of it, forgetting or giving up rather than growing past it.
    std::size_t memoriaMiB = 0;
    // The most the default takes, whatever the machine: enough for the memos at their
    // largest and for the solver's models of a line of 225 operations on a coarser grid.
    static constexpr std::size_t memoriaPadraoMaximaMiB = 2048;
    // The shares, each one part in so many of the whole: each direction's memo of sets not
    // finished, each direction's loads whose Real48 sum was decided, the groups' searches
    // together, each of the solver's three models. What is left holds the line, the models'
    // making and the heap's slack.
    // Threads the exact search keeps busy at once while its local search works, on lines of
    // several kinds (0: one for each worker with a thread of its own, four): the solvers
    // start beside it at once as far as these allow, the rest once it has ended, so that
    // every core asked for works from the first second and one thread keeps the local search
    // first and alone. Every share below is that of one worker, so they fit side by side.
    unsigned fios = 0;
    std::size_t partesMemoBusca = 16;
    std::size_t partesDecididas = 32;
    std::size_t partesGrupos = 8;
    std::size_t partesSolver = 5;
    // Each direction's fewest bins remembered (EmpacotamentoExato), one part in so many.
    std::size_t partesEmpacotamento = 32;
    // The best-first search's states (BuscaMelhorPrimeiro), one part in so many: on a line of
    // one kind it runs beside the branch and bound alone, which holds two memo shares.
    std::size_t partesMelhorPrimeiro = 16;

    struct OrcamentoMemoria {
        std::size_t total = 0;
        std::size_t memoBusca = 0;
        std::size_t decididas = 0;
        std::size_t grupos = 0;
        std::size_t solver = 0;
        std::size_t empacotamento = 0;
        std::size_t melhorPrimeiro = 0;
    };
    // The shares in bytes.
    OrcamentoMemoria orcamento() const {
        OrcamentoMemoria o;
        o.total = (memoriaMiB == 0 ? memoriaPadraoMaximaMiB : memoriaMiB) << 20;
        o.memoBusca = o.total / partesMemoBusca;
        o.decididas = o.total / partesDecididas;
        o.grupos = o.total / partesGrupos;
        o.solver = o.total / partesSolver;
        o.empacotamento = o.total / partesEmpacotamento;
        o.melhorPrimeiro = o.total / partesMelhorPrimeiro;
        return o;
    }

    // ---- The two-sided branch and bound (Busca) -------------------------------------------
    // Its memo of sets not finished starts at 2^bitsMemoriaInicial entries, so that small
    // lines take little, and grows while the memory budget allows.
    int bitsMemoriaInicial = 12;
    // ... and grows to at most 2^bitsMemoriaMaximo entries (40 MiB), fewer where the memory
    // budget leaves the search less.
    int bitsMemoriaMaximo = 20;
    // A set is looked for in so many slots from its hash; a full run of them forgets the
    // entry with the fewest stations.
    std::size_t sondagemMemoria = 8;
    // A node lists its loads first, and tries the fullest first, when they are this few...
    std::size_t maxCargasListadas = 2000;
    // ... and take this few steps to make.
    std::uint64_t maxPassosListados = 20000;
    // A load whose whole numbers leave its Real48 sum undecided: first a look at so many
    // orders the rules allow...
    int passosOlhadaOrdem = 64;
    // ... then, for loads of up to so many operations, every order at once through their
    // subsets...
    int maxSubconjuntos = 14;
    // ... or, for larger ones, up to so many orders; a load left undecided makes that
    // direction's answer "not proven".
    int maxPassosOrdem = 100000;
    // The stop is asked every so many nodes and every so many loads extended (powers of two):
    // often enough for a time limit, seldom enough to cost nothing.
    std::uint64_t nosPorPergunta = 1024;
    std::uint64_t passosPorPergunta = 4096;
    // The patterns' bound is tried at nodes with no station to spare on lines of at most so
    // many distinct shares, where its simplex is small.
    std::size_t maxTamanhosPadroes = 24;
    // Where the other bounds leave no station to spare, the fewest bins of each class's
    // shares left are searched with at most so many bins tried, and the answers for up to so
    // many multisets of shares remembered (some tens of megabytes), then forgotten: the same
    // rest comes back at many nodes, and an answer not found in time costs no more than this.
    std::uint64_t passosEmpacotamento = 2000;
    std::size_t maxEstadosEmpacotamento = std::size_t{1} << 18;
    // ... asked by a direction until it has tried so many bins, and so many more for each
    // node it has cut: where many small shares fill each station the search of bins is dear
    // and the cheaper bounds are already as strong, so it soon stops asking there (0: never
    // asked).
    std::uint64_t amostraEmpacotamento = 200000;
    std::uint64_t passosPorPodaEmpacotamento = 2000;
    // ... and only once the direction has tried so many stations: most lines are proven in
    // fewer by the cheaper bounds alone, and there the bins' search is all cost (a fifth of
    // the time on the published lines); a line where it pays is searched far longer.
    std::uint64_t nosAntesEmpacotamento = 20000;
    // Loads whose Real48 sum was decided are remembered up to so many, then forgotten.
    std::size_t maxDecididas = std::size_t{1} << 20;

    // ---- The rounds of the exact search ---------------------------------------------------
    // Stations tried by each direction in the first round; the budget doubles each round...
    std::uint64_t orcamentoInicial = std::uint64_t{1} << 12;
    // ... up to some hours of search, so that rounds that only wait for other workers never
    // overflow it.
    std::uint64_t maxOrcamento = std::uint64_t{1} << 40;
    // The quick look of a round leaves the first choices at most 0..maxDesvios times...
    int maxDesvios = 2;
    // ... with this fraction of the round's budget each.
    std::uint64_t divisorOlhada = 16;
    // The groups' bound searched on after each round: blocks of a pair of groups of up to
    // so many operations...
    int maxBlocoProva = 64;
    // ... with so many of their steps for each station the round gave the searches.
    std::uint64_t passosPorNo = 256;
    // While only the solvers' threads work, the coordinator waits for one of them to end,
    // or at most so many milliseconds before it asks its stop again.
    int esperaMaxima = 100;

    // The best-first search makes so many loads (each with its bounds, about a station of the
    // branch and bound) in its first turn, twice as many each turn after: a quarter of what
    // the branch and bound's two directions are given (2 x orcamentoInicial), so that where
    // that search proves alone it costs little, and where it cannot find the stations this
    // one soon does (512 found some a second later, 4,096 cost a long proof more).
    std::uint64_t cargasMelhorPrimeiro = 2048;

    // ---- The local search of windows and moves (MelhoraJanelas) ---------------------------
    int rodadasJanelas = 64;
    // Nodes for a window's search: this many, doubled every rodadasPorDobra rounds, at most
    // maxDobrasJanela times.
    std::uint64_t orcamentoJanela = 2000;
    int rodadasPorDobra = 4;
    int maxDobrasJanela = 8;
    // The windows' widths in stations, each from shifted starts half its width apart.
    std::array<int, 4> largurasJanela = {6, 10, 16, 24};
    // The stir: windows of this many stations put into as many anew, with this budget.
    int larguraMexida = 8;
    std::uint64_t orcamentoMexida = 2000;
    // Steps of the groups' search for each group placed anew among the other stations.
    std::uint64_t passosPorGrupo = 100000;

    // ---- The lower bounds -----------------------------------------------------------------
    // The groups' and pairs' searches of the first bound: blocks of up to so many operations,
    // so many steps in all.
    int maxBlocoLimite = 40;
    std::uint64_t passosGruposLimite = 200000;
    // The groups' searches of a bound remember, all together, as many states not finished
    // as so many take in memory (some hundred megabytes), then forget.
    std::size_t maxFalhasGrupo = std::size_t{1} << 21;
    // Iterations of the patterns' bound's column generation.
    int iteracoesPadroes = 400;

    // ---- The satisfiability models ---------------------------------------------------------
    // Shares are taken as whole units of a grid of which the cycle holds at most this many.
    std::int64_t gradeSat = 1000;
    // The solver's simplifications and garbage collections hold for a while about as much
    // again as a model's estimate of its clauses: a model may count up to its share of the
    // memory limit over this. A model that would be larger is built on a coarser grid...
    std::size_t fatorSolver = 2;
    // ... but not coarser than this: then it is not built at all.
    std::int64_t gradeMinimaSat = 20;
    // With rounded-down shares, a call cuts stations that hold too much and asks again at
    // most so many times, leaving the rest to the next call: the cuts are few and quickly
    // got past.
    int maxSolucoesPorChamada = 32;
};

} // namespace korventa
