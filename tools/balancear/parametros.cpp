#include "balancear/parametros.hpp"

#include "config/configuracao.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace korventa::balancear {

bool valorDaOpcao(const std::vector<std::string>& a, std::size_t& i, std::string& opcao,
                  std::string& valor) {
    const std::size_t igual = opcao.find('=');
    if (igual != std::string::npos) {
        valor = opcao.substr(igual + 1);
        opcao.resize(igual);
        return true;
    }
    if (i + 1 >= a.size()) return false;
    valor = a[++i];
    return true;
}

bool lerNumero16(const std::string& s, std::uint16_t& v) {
    if (s.empty() || s.size() > 5) return false;
    unsigned valor = 0;
    const char* fim = s.data() + s.size();
    const auto r = std::from_chars(s.data(), fim, valor);
    if (r.ec != std::errc() || r.ptr != fim || valor > 65535) return false;
    v = static_cast<std::uint16_t>(valor);
    return true;
}

Configuracao lerConfiguracaoFerramenta(plataforma::Plataforma& p) {
    const plataforma::LeituraArquivo l =
        p.lerArquivoInteiro(nomeArquivoConfiguracao, tamanhoConfiguracao);
    if (!l.aberto() || l.erroLeitura != 0 || l.bytes.size() < tamanhoConfiguracao) {
        return Configuracao{};
    }
    std::array<std::uint8_t, tamanhoConfiguracao> b{};
    std::copy_n(l.bytes.begin(), b.size(), b.begin());
    return decodificarConfiguracao(b);
}

namespace {

// Bytes of the UTF-8 sequence that starts at s[i]: 0 when none does.
std::size_t sequenciaUtf8(const std::string& s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return 1;
    const std::size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

} // namespace

std::string nomeDaLinha(const std::string& arquivo) {
    const std::size_t barra = arquivo.rfind('/');
    std::string nome = barra == std::string::npos ? arquivo : arquivo.substr(barra + 1);
    const std::size_t ponto = nome.rfind('.');
    if (ponto != std::string::npos && ponto > 0) nome.resize(ponto);
    // A byte that begins no UTF-8 sequence shows as the replacement character.
    std::string r;
    for (std::size_t i = 0; i < nome.size();) {
        const std::size_t n = sequenciaUtf8(nome, i);
        if (n == 0) {
            r += "\xEF\xBF\xBD";
            ++i;
        } else {
            r.append(nome, i, n);
            i += n;
        }
    }
    return r;
}

ParametrosBalanceamento parametrosFerramenta(plataforma::Plataforma& p, std::uint16_t volume,
                                             std::optional<std::uint16_t> tempo,
                                             std::optional<std::uint16_t> tentativas) {
    const Configuracao cfg = lerConfiguracaoFerramenta(p);
    ParametrosBalanceamento par;
    par.volumeProducao = volume;
    par.tempoDisponivel = tempo.value_or(cfg.tempoDisponivel);
    par.tentativas = tentativas.value_or(cfg.tentativas);
    return par;
}

} // namespace korventa::balancear
