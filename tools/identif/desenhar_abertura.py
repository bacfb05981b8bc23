#!/usr/bin/env python3
"""Draws the start-up picture, data/identif.pbm (640 x 200, one bit per pixel).

The terminal shows the picture in braille, a dot for every 4 x 2 pixels, so the picture is
drawn on that grid of 160 x 100 dots and each dot is written as a full block of 4 x 2
pixels: what is drawn here is exactly what the terminal shows. The lettering is a font of
5 x 7 dots, large enough to read at that resolution. The last 4 dot rows (pixel rows 192 to
199, the 25th text row) stay blank, so that a terminal of 24 rows shows the whole picture.
Run it by hand from the repository root after changing the drawing; the build converts the
PBM into identif.des.
"""

LARGURA, ALTURA = 160, 100  # dots
UTEIS = 96  # dot rows that a terminal of 24 rows shows

# 5 x 7 letters, one string per row, '#' for a dot.
FONTE = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Desenho:
    def __init__(self):
        self.pontos = [[0] * LARGURA for _ in range(ALTURA)]

    def ponto(self, x, y):
        if 0 <= x < LARGURA and 0 <= y < UTEIS:
            self.pontos[y][x] = 1

    def retangulo(self, x0, y0, x1, y1, cheio=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if cheio or y in (y0, y1) or x in (x0, x1):
                    self.ponto(x, y)

    def linha_h(self, x0, x1, y):
        for x in range(x0, x1 + 1):
            self.ponto(x, y)

    def largura_texto(self, texto, escala):
        return len(texto) * 6 * escala - escala

    def texto(self, texto, y, escala=1):
        """The text centred on row y (its top), each dot of the font `escala` dots square."""
        x = (LARGURA - self.largura_texto(texto, escala)) // 2
        for ch in texto:
            for r, linha in enumerate(FONTE[ch]):
                for c, marca in enumerate(linha):
                    if marca == "#":
                        for dy in range(escala):
                            for dx in range(escala):
                                self.ponto(x + c * escala + dx, y + r * escala + dy)
            x += 6 * escala

    def seta(self, x0, x1, y):
        """A short arrow pointing right, its shaft on row y."""
        self.linha_h(x0, x1, y)
        for k in range(1, 3):
            self.ponto(x1 - k, y - k)
            self.ponto(x1 - k, y + k)

    def pbm(self):
        """640 x 200 pixels: each dot a block of 4 x 2."""
        linhas = []
        for y in range(ALTURA * 2):
            bits = [self.pontos[y // 2][x // 4] for x in range(LARGURA * 4)]
            linha = bytearray()
            for i in range(0, len(bits), 8):
                b = 0
                for bit in bits[i:i + 8]:
                    b = (b << 1) | bit
                linha.append(b)
            linhas.append(bytes(linha))
        return b"P4\n640 200\n" + b"".join(linhas)


def main():
    d = Desenho()
    d.retangulo(1, 1, LARGURA - 2, UTEIS - 2)  # the frame, one dot inside the edges
    d.retangulo(3, 3, LARGURA - 4, UTEIS - 4)
    d.texto("KORVENTA", 8, escala=3)
    d.texto("BALANCEAMENTO DE LINHAS", 35)
    d.texto("DE MONTAGEM", 45)
    # A line of five work stations joined by the flow of the work, on a belt.
    largura, altura, passo = 16, 9, 28
    x = (LARGURA - (4 * passo + largura)) // 2
    for k in range(5):
        d.retangulo(x + k * passo, 58, x + k * passo + largura - 1, 58 + altura - 1)
        if k < 4:
            d.seta(x + k * passo + largura + 2, x + (k + 1) * passo - 3, 62)
    d.linha_h(x - 6, x + 4 * passo + largura + 5, 70)
    d.linha_h(x - 6, x + 4 * passo + largura + 5, 71)
    d.texto("PRESSIONE QUALQUER TECLA", 80)
    with open("data/identif.pbm", "wb") as f:
        f.write(d.pbm())


if __name__ == "__main__":
    main()
