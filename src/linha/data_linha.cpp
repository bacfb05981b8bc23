#include "linha/data_linha.hpp"

#include "nucleo/datas.hpp"

#include <array>
#include <cctype>

namespace korventa {

namespace {

struct CampoData {
    int campo;
    const char* nome;
    const char* faixa;
};

constexpr std::array<CampoData, 3> camposData{{
    {campoDiaLinha, "dia", "1 a 31"},
    {campoMesLinha, "mes", "1 a 12"},
    {campoAnoLinha, "ano", "00 a 99"},
}};

const CampoData* campoData(int campo) {
    for (const CampoData& c : camposData) {
        if (c.campo == campo) return &c;
    }
    return nullptr;
}

unsigned valorCampo(const CabecalhoLinha& c, int campo) {
    return campo == campoDiaLinha ? c.dia : campo == campoMesLinha ? c.mes : c.ano;
}

std::string maiusculas(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

} // namespace

int campoDataInvalida(const CabecalhoLinha& c) {
    if (!diaValido(c.dia)) return campoDiaLinha;
    if (!mesValido(c.mes)) return campoMesLinha;
    if (!anoValido(c.ano)) return campoAnoLinha;
    return 0;
}

std::string descreverCampoData(int campo, unsigned valor) {
    const CampoData* d = campoData(campo);
    if (d == nullptr) return {};
    return std::string(d->nome) + " " + std::to_string(valor) + " fora de " + d->faixa;
}

std::string avisoDataLinha(const CabecalhoLinha& c) {
    const int campo = campoDataInvalida(c);
    if (campo == 0) return {};
    return "data do cabecalho: " + descreverCampoData(campo, valorCampo(c, campo));
}

std::string mensagemDataLinha(const CabecalhoLinha& c, int campo) {
    const CampoData* d = campoData(campo);
    if (d == nullptr) return {};
    std::string texto = "DATA INVALIDA NO CABECALHO : ";
    if (campoDataInvalida(c) == campo) {
        texto += descreverCampoData(campo, valorCampo(c, campo));
    } else {
        texto += std::string(d->nome) + " de " + d->faixa;
    }
    return maiusculas(texto);
}

} // namespace korventa
