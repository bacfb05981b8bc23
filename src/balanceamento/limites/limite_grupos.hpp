// The fewest stations of each group of kinds on its own, and of each pair of groups that
// follow one another both ways, searched (BuscaGrupo) to raise the kinds' bound
// (LimiteTipos): the stations of a group hold only its operations.
#pragma once

#include "balanceamento/ajustes_busca.hpp"
#include "balanceamento/conjunto.hpp"
#include "balanceamento/limites/busca_grupo.hpp"
#include "balanceamento/limites/limite_tipos.hpp"
#include "balanceamento/parada.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace korventa {

// At least `postos` stations of every assignment are of the kinds in `tipos`.
struct MinimoTipos {
    std::vector<int> tipos;
    int postos = 0;
};

// calcularComGrupos, called again and again with more steps: the searches of the groups
// and the pairs are kept, and each call resumes them from what they proved and remember.
class LimiteGrupos {
public:
    // Blocks (a group, or a pair of groups) of at most `maxBloco` operations are searched,
    // their memos all within `memoria` bytes. `tipos` must outlive this.
    LimiteGrupos(const LimiteTipos& tipos, int maxBloco,
                 std::size_t memoria = BuscaGrupo::memoriaDe(AjustesBusca{}.maxFalhasGrupo));
    ~LimiteGrupos();
    LimiteGrupos(const LimiteGrupos&) = delete;
    LimiteGrupos& operator=(const LimiteGrupos&) = delete;

    // The bound, the searches given `passos` steps in all this time. `parada` (none: never),
    // asked now and then, stops them early; what they proved still counts.
    int calcular(std::uint64_t passos, Parada* parada = nullptr);
    // After calcular: the fewest stations of group g's kinds that any assignment has, as
    // far as the searches have proven it (the groups numbered as LimiteTipos::grupo gives).
    int minimoDoGrupo(int g) const { return minimos_[static_cast<std::size_t>(g)]; }
    // The same as sets of kinds: each group, each class (its groups together, or what its
    // shares need), and each pair of groups that needs more than its two apart.
    std::vector<MinimoTipos> minimos() const;
    // What the searches' memos take now, together.
    std::size_t memoriaUsada() const { return memoria_.usada(); }

    // The blocks whose fewest stations the searches here have not settled, by what they
    // need at least after the last calcular: each group of more operations than that, the
    // smallest first, then each pair of groups that follow one another both ways (h not
    // -1), the smallest first.
    struct Aberto {
        int g = 0;
        int h = -1;
        int postos = 0;
    };
    std::vector<Aberto> abertos() const;
    // The operations of group g, or of the pair g and h.
    Conjunto operacoes(int g, int h = -1) const;
    // The fewest stations of a block (a group, or a pair with h not -1) proven elsewhere
    // to be at least `postos`: counted from the next calcular on.
    void provar(int g, int h, int postos);

private:
    struct Bloco;
    int resolver(Bloco& b, int desde, std::uint64_t passos, std::uint64_t& gastos, Parada* parada);

    const LimiteTipos& tipos_;
    std::array<int, maxOperacoes> porGrupo_{}, porPesoClasse_{};
    std::array<int, maxOperacoes> minimos_{}; // by group, as the last calcular left them
    // Likewise, the pairs of groups g and h that need more stations together than apart.
    struct MinimoPar {
        int g, h, postos;
    };
    std::vector<MinimoPar> minimosPares_;
    // What provar was told, and every pair of groups that follow one another both ways,
    // with its count after the last calcular.
    std::array<int, maxOperacoes> provadosGrupo_{};
    std::vector<MinimoPar> provadosPar_, pares_;
    std::vector<Conjunto> doGrupo_;
    std::vector<int> tamanho_;
    MemoriaGrupos memoria_; // before the blocks, which it outlives
    std::vector<std::unique_ptr<Bloco>> blocosGrupo_, blocosPar_;
};

// For the whole line as `tipos` was prepared, the bound of tipos.calcular(every operation,
// true) with the fewest stations of each group on its own, and of each pair of groups,
// searched for at most `passos` steps in all, in blocks of at most ajustes.maxBlocoLimite
// operations whose memos take as much as ajustes.maxFalhasGrupo states.
int calcularComGrupos(const LimiteTipos& tipos, std::uint64_t passos,
                      const AjustesBusca& ajustes = {});

} // namespace korventa
