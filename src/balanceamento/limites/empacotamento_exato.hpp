// The fewest bins for the weights of one class, the precedences left aside: a search of bin
// completions that remembers the fewest bins of every multiset of weights it has answered,
// so that the same rest met again at another node of the exact search costs one lookup.
// Stronger than the bounds of limite_empacotamento where weights must fit closely (many
// near a half or a third of a station), and far dearer, so the exact search asks it only
// where those leave no station to spare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace korventa {

class EmpacotamentoExato {
public:
    // `pesos`: every weight that will be asked about (each at most the capacity), in any
    // order; their distinct values key the memo. At most `maxEstados` answers are kept
    // (then all are forgotten), and a question takes at most `maxPassos` bins tried.
    EmpacotamentoExato(const std::vector<std::int64_t>& pesos, std::int64_t capacidade,
                       std::size_t maxEstados, std::uint64_t maxPassos);

    // The fewest bins for these weights (some of those given, sorted from the largest), or
    // -1 when the steps ran out first: then nothing is known beyond the cheaper bounds, and
    // the same weights asked again, or met inside another question, answer -1 at once.
    int minimo(const std::int64_t* pesos, int k);

    // The bins tried by the last question.
    std::uint64_t passos() const { return passos_; }

    // What one remembered answer takes, about, in bytes: for the memory budget.
    static std::size_t bytesPorEstado(std::size_t distintos) { return distintos + 64; }

private:
    // The fewest bins for the multiset `contagem` (by distinct weight, the largest first),
    // of `itens` items; -1 when the steps ran out.
    int resolver(std::string& contagem, int itens);
    // The maximal completions of a bin holding the largest weight, each solved in turn.
    void completar(std::string& contagem, int itens, std::size_t j, std::int64_t livre, int& melhor,
                   int limite, bool& esgotou);
    void guardar(const std::string& contagem, int caixas);
    std::size_t dominante(const std::string& contagem, std::int64_t livre) const;
    int cotaInferior(const std::string& contagem, int itens) const;
    int primeiroQueCabe(const std::string& contagem) const;

    std::vector<std::int64_t> distintos_; // the largest first
    std::int64_t capacidade_;
    std::size_t maxEstados_;
    std::uint64_t maxPassos_;
    std::uint64_t passos_ = 0;
    std::unordered_map<std::string, int> memo_;
    mutable std::vector<std::int64_t> pesos_; // scratch for the bounds
};

} // namespace korventa
