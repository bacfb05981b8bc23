// Converts the start-up picture from a 640 x 200 PBM (black = drawn) into identif.des:
// the width minus one and the height minus one as little-endian 16-bit words, then 200
// rows of 80 bytes, leftmost pixel in the top bit, bit set = drawn, then zeros up to
// 16,128 bytes (126 records of 128 bytes).
#include "comum/pbm.hpp"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int largura = 640;
constexpr int altura = 200;
constexpr std::size_t tamanhoDes = 16128;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pbm_para_des IMAGEM.pbm identif.des\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    korventa::ferramentas::ImagemPbm imagem;
    std::string erro;
    if (!korventa::ferramentas::lerPbm(s, imagem, erro)) {
        std::cerr << argv[1] << ": " << erro << "\n";
        return 1;
    }
    if (imagem.largura != largura || imagem.altura != altura) {
        std::cerr << argv[1] << ": the picture must be 640 x 200\n";
        return 1;
    }
    std::vector<std::uint8_t> des(tamanhoDes, 0);
    des[0] = (largura - 1) & 0xFF;
    des[1] = (largura - 1) >> 8;
    des[2] = (altura - 1) & 0xFF;
    des[3] = (altura - 1) >> 8;
    for (int y = 0; y < altura; ++y) {
        for (int x = 0; x < largura; ++x) {
            if (imagem.ponto(x, y)) {
                des[4 + static_cast<std::size_t>(y * largura + x) / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(des.data()), static_cast<std::streamsize>(des.size()));
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
