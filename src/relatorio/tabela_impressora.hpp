// What the dot-matrix printer makes of each character of a page, as fixed tables: the class
// of every code page 437 character, the national character set's codes for the accented
// letters the printer has, and the extensions that carry vertical strokes and blocks down
// across the gap between two lines. The glyphs of the graphic characters are the printer
// font (fonte_impressora.hpp).
//
// These tables are also the key to reading a printer stream back (the print preview), so
// they depend on nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>

namespace korventa {

// graphico: drawn from the printer font in the bit-image pass, a blank in the text pass.
// texto: sent as itself in the text pass. nacional: sent as the printer's own code.
// marcador: the field type codes of the screens; printed as a blank. silencioso: nothing
// is sent in the text pass.
enum class ClasseCaractere : std::uint8_t { grafico, texto, nacional, marcador, silencioso };

namespace detalhe_impressora {

constexpr std::array<ClasseCaractere, 256> montarClasses() {
    using C = ClasseCaractere;
    std::array<C, 256> t{};
    for (auto& c : t) c = C::grafico;
    for (int c : {0, 7, 8, 10, 13, 27, 28, 29, 30, 31, 255}) t[c] = C::silencioso;
    for (int c : {33, 35, 36, 38, 59, 64, 92, 94, 123, 125}) t[c] = C::marcador;
    for (int c : {32, 34, 37, 39, 60, 61, 62, 63, 91, 93, 95, 124}) t[c] = C::texto;
    for (int c = 40; c <= 58; ++c) t[c] = C::texto;
    for (int c = 65; c <= 90; ++c) t[c] = C::texto;
    for (int c = 96; c <= 122; ++c) t[c] = C::texto;
    for (int c : {128, 141, 142, 143, 144, 155, 167}) t[c] = C::nacional;
    for (int c = 130; c <= 137; ++c) t[c] = C::nacional;
    for (int c = 147; c <= 153; ++c) t[c] = C::nacional;
    for (int c = 156; c <= 165; ++c) t[c] = C::nacional;
    return t;
}

// The printer's national character set, by code page 437 code; 0 where the printer has
// no such character (the currency signs).
constexpr std::array<std::uint8_t, 256> montarNacionais() {
    std::array<std::uint8_t, 256> t{};
    struct Par {
        std::uint8_t cp437, impressora;
    };
    constexpr Par pares[] = {
        {128, 0xA0}, // Ç
        {130, 0x81}, // é
        {131, 0x85}, // â
        {132, 0x88}, // ä
        {133, 0x8B}, // à
        {134, 0x90}, // å
        {135, 0xA1}, // ç
        {136, 0x86}, // ê
        {137, 0x96}, // ë
        {141, 0x92}, // ì
        {142, 0x98}, // Ä
        {143, 0x95}, // Å
        {144, 0x91}, // É
        {147, 0x87}, // ô
        {148, 0x89}, // ö
        {149, 0x83}, // ò
        {150, 0x9B}, // û
        {151, 0x94}, // ù
        {152, 0x97}, // ÿ
        {153, 0x99}, // Ö
        {155, 0x00}, // ¢
        {156, 0x00}, // £
        {157, 0x00}, // ¥
        {158, 0x00}, // ₧
        {159, 0x00}, // ƒ
        {160, 0x80}, // á
        {161, 0x82}, // í
        {162, 0x93}, // ó
        {163, 0x84}, // ú
        {164, 0x8A}, // ñ
        {165, 0x9A}, // Ñ
        {167, 0x8F}, // º
    };
    for (const Par& p : pares) t[p.cp437] = p.impressora;
    return t;
}

// Extension kinds 1..8 of the characters that reach the bottom of their cell.
constexpr std::array<std::uint8_t, 256> montarExtensoes() {
    std::array<std::uint8_t, 256> t{};
    t[0xB0] = 1; // ░
    t[0xB1] = 2; // ▒
    t[0xB2] = 3; // ▓
    for (int c :
         {0xB3, 0xB4, 0xB5, 0xB8, 0xBF, 0xC2, 0xC3, 0xC5, 0xC6, 0xD1, 0xD5, 0xD8, 0xDA, 0xF4}) {
        t[c] = 4; // a single vertical stroke
    }
    for (int c : {0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xC7, 0xC9, 0xCB, 0xCC, 0xCE, 0xD2, 0xD6, 0xD7}) {
        t[c] = 5; // a double vertical stroke
    }
    t[0xDB] = 6; // █
    t[0xDC] = 6; // ▄
    t[0xDD] = 7; // ▌
    t[0xDE] = 8; // ▐
    return t;
}

inline constexpr std::array<ClasseCaractere, 256> classes = montarClasses();
inline constexpr std::array<std::uint8_t, 256> nacionais = montarNacionais();
inline constexpr std::array<std::uint8_t, 256> extensoes = montarExtensoes();

} // namespace detalhe_impressora

// Six dot columns, left to right; bit 7 is the top dot.
using GlifoImpressora = std::array<std::uint8_t, 6>;

constexpr ClasseCaractere classeCaractere(std::uint8_t c) {
    return detalhe_impressora::classes[c];
}

// The byte the printer prints a national character with.
constexpr std::uint8_t codigoNacional(std::uint8_t c) {
    return detalhe_impressora::nacionais[c];
}

// 1..8, or 0 for a character without an extension.
constexpr int tipoExtensao(std::uint8_t c) {
    return detalhe_impressora::extensoes[c];
}

// The glyph printed 4/72 inch lower for an extension kind 1..8: the top four dot rows are
// always empty, so only the gap to the next line is drawn.
constexpr GlifoImpressora glifoExtensao(int tipo) {
    constexpr std::array<GlifoImpressora, 9> g{{
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x0A, 0x00, 0x05, 0x00, 0x0A}, // 1 light shade
        {0x0A, 0x05, 0x0A, 0x05, 0x0A, 0x05}, // 2 medium shade
        {0x0B, 0x05, 0x0E, 0x0B, 0x05, 0x0E}, // 3 dark shade
        {0x00, 0x00, 0x0F, 0x0F, 0x00, 0x00}, // 4 single vertical stroke
        {0x00, 0x0F, 0x0F, 0x00, 0x0F, 0x0F}, // 5 double vertical stroke
        {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}, // 6 full and lower half block
        {0x0F, 0x0F, 0x0F, 0x0F, 0x00, 0x00}, // 7 left half block
        {0x00, 0x00, 0x0F, 0x0F, 0x0F, 0x0F}, // 8 right half block
    }};
    return tipo >= 1 && tipo <= 8 ? g[static_cast<std::size_t>(tipo)] : g[0];
}

} // namespace korventa
