#!/usr/bin/env python3
"""Writes the two larger sample lines of data/linhas/ (fogao4b.csv, geladeir.csv).

Each line is built from sub-assembly branches, each a sequence of operations in one zone,
joined by the main line. Every operation comes after those it depends on (so there are no
cycles), and its predecessors are reduced to the ones not implied by others, so the line
passes the verification as it stands. Run it by hand from the repository root after
changing the branches; the build converts the CSVs into .LIN files.
"""
import random

COLUNAS = "numero;descricao;codigoCargo;classe;zona;zonaAlternativa;referencia;tempo;precedencias"


class Linha:
    def __init__(self, referencia):
        self.ops = []  # (descricao, cargo, classe, zona, alt, ref, tempo, preds)
        self.ancestrais = []  # set per operation
        self.ref = referencia
        self.rnd = random.Random(3116)

    def reduzir(self, preds):
        preds = sorted(set(preds))
        return [p for p in preds
                if not any(p in self.ancestrais[q - 1] for q in preds if q != p)]

    def op(self, descricao, cargo, classe, zona, preds, alt=0, tempo=None):
        assert len(descricao) <= 35, descricao
        preds = self.reduzir(preds)
        assert len(preds) <= 15
        if tempo is None:
            tempo = self.rnd.choice(range(150, 1150, 10)) / 1000
        anc = set()
        for p in preds:
            anc |= self.ancestrais[p - 1] | {p}
        self.ancestrais.append(anc)
        self.ref += 1
        self.ops.append((descricao, cargo, classe, zona, alt, self.ref, tempo, preds))
        return len(self.ops)

    def ramo(self, zona, passos, depois=(), alt=0):
        """Operations in sequence in one zone; the first after `depois`. Answers the last."""
        anterior = list(depois)
        for descricao, cargo, classe in passos:
            n = self.op(descricao, cargo, classe, zona, anterior, alt)
            anterior = [n]
        return anterior[0]

    def csv(self, data, usuario):
        linhas = ["#;data;%s;usuario;%s" % (data, usuario), COLUNAS]
        for i, (d, c, cl, z, a, r, t, p) in enumerate(self.ops, 1):
            linhas.append("%d;%s;%d;%s;%d;%d;%d;%s;%s" % (
                i, d, c, cl, z, a, r, ("%.3f" % t).replace(".", ","), ",".join(map(str, p))))
        return "\n".join(linhas) + "\n"


M1, M2, M3, SOLD, SPONTO, PINTOR, ELET, EMPIL, INSP, AUDIT, ABAST, PRENSA, AJUST, REBIT, \
    LIDER, KITS, EMBAL, TESTE, MANUT, RETRAB = (100, 101, 102, 110, 111, 120, 130, 140, 150,
                                                151, 160, 170, 180, 190, 200, 210, 220, 230,
                                                240, 250)


def fogao():
    l = Linha(5200)
    base = l.ramo(1, [
        ("ABASTECER CHAPAS DO CORPO", ABAST, "P"),
        ("DOBRAR LATERAIS DO CORPO", PRENSA, "P"),
        ("PONTEAR LATERAIS NO FUNDO", SPONTO, "P"),
        ("PONTEAR TRAVESSA FRONTAL", SPONTO, "P"),
        ("REBITAR PES NIVELADORES", REBIT, "P"),
        ("FIXAR ISOLAMENTO DO FORNO", M1, "P"),
    ])
    forno = l.ramo(2, [
        ("POSICIONAR CAMARA DO FORNO", M1, "P"),
        ("FIXAR QUEIMADOR DO FORNO", M2, "P"),
        ("MONTAR TUBO DE GAS DO FORNO", M2, "P"),
        ("FIXAR GUIAS DAS GRADES", M1, "P"),
        ("MONTAR LAMPADA DO FORNO", ELET, "E"),
    ], [base], alt=1)
    mesa = l.ramo(3, [
        ("ABASTECER MESA ESMALTADA", ABAST, "P"),
        ("FIXAR 4 QUEIMADORES NA MESA", M2, "P"),
        ("MONTAR DISTRIBUIDOR DE GAS", M3, "P"),
        ("APERTAR CONEXOES DO DISTRIBUIDOR", M3, "P"),
        ("MONTAR VELAS DE IGNICAO", ELET, "E"),
    ])
    eletrica = l.ramo(4, [
        ("PREPARAR CHICOTE PRINCIPAL", KITS, "E"),
        ("FIXAR CHICOTE NA TRASEIRA", ELET, "E"),
        ("MONTAR ACENDEDOR AUTOMATICO", ELET, "E"),
        ("MONTAR TIMER DIGITAL", ELET, "E"),
    ])
    porta = l.ramo(5, [
        ("ABASTECER VIDROS DA PORTA", ABAST, "P"),
        ("MONTAR VIDRO INTERNO NA PORTA", M1, "P"),
        ("MONTAR VIDRO EXTERNO NA PORTA", M1, "P"),
        ("FIXAR PUXADOR DA PORTA", M1, "P"),
        ("MONTAR DOBRADICAS NA PORTA", M2, "P"),
    ], alt=6)
    painel = l.ramo(6, [
        ("ABASTECER PAINEL FRONTAL", ABAST, "P"),
        ("MONTAR REGISTROS DE GAS", M3, "P"),
        ("MONTAR BOTOES NO PAINEL", M1, "P"),
        ("SERIGRAFAR INDICACOES", PINTOR, "P"),
    ], alt=5)
    tampa = l.ramo(6, [
        ("ABASTECER TAMPA DE VIDRO", ABAST, "P"),
        ("MONTAR PERFIS NA TAMPA DE VIDRO", M1, "P"),
        ("MONTAR DOBRADICAS DA TAMPA", M2, "P"),
        ("INSPECIONAR TAMPA DE VIDRO", INSP, "D"),
    ])
    gaveta = l.ramo(5, [
        ("ABASTECER GAVETA DO FOGAO", ABAST, "P"),
        ("MONTAR CORREDICAS DA GAVETA", M2, "P"),
        ("FIXAR FRENTE DA GAVETA", M1, "P"),
    ])
    a = l.op("UNIR FORNO E DISTRIBUIDOR", M3, "P", 7, [forno, mesa])
    a = l.op("FIXAR MESA NO CORPO", M2, "P", 7, [a])
    a = l.op("LIGAR CHICOTE AO ACENDEDOR", ELET, "E", 7, [a, eletrica])
    a = l.op("FIXAR PAINEL FRONTAL", M2, "P", 7, [a, painel])
    a = l.op("MONTAR PORTA NO CORPO", M2, "P", 8, [a, porta], alt=7)
    a = l.op("REGULAR FECHAMENTO DA PORTA", AJUST, "P", 8, [a])
    a = l.op("FIXAR TAMPA TRASEIRA", M1, "P", 8, [a])
    a = l.op("PARAFUSAR TAMPA TRASEIRA (6)", M1, "P", 8, [a])
    a = l.op("MONTAR GAVETA NO CORPO", M2, "P", 8, [a, gaveta])
    a = l.op("MONTAR TAMPA DE VIDRO NA MESA", M2, "P", 8, [a, tampa])
    testes = l.ramo(9, [
        ("TESTE DE ESTANQUEIDADE DO GAS", TESTE, "D"),
        ("TESTE DE CHAMA DOS QUEIMADORES", TESTE, "D"),
        ("TESTE DE CHAMA DO FORNO", TESTE, "D"),
        ("TESTE DO ACENDEDOR", TESTE, "D"),
        ("TESTE DE RIGIDEZ DIELETRICA", TESTE, "D"),
        ("TESTE DO TIMER", TESTE, "D"),
        ("TESTE DA LAMPADA DO FORNO", TESTE, "D"),
    ], [a])
    acab = l.ramo(10, [
        ("LIMPAR MESA E PAINEL", M1, "P"),
        ("MONTAR GRADES DA MESA", M1, "P"),
        ("MONTAR GRADES DO FORNO", M1, "P"),
        ("COLOCAR BANDEJA E MANUAL", EMBAL, "P"),
        ("INSPECAO FINAL DE ACABAMENTO", INSP, "D"),
        ("AUDITORIA DE PRODUTO (AMOSTRA)", AUDIT, "D"),
    ], [testes], alt=9)
    emb = l.ramo(11, [
        ("COLOCAR CALCOS DE ISOPOR", EMBAL, "P"),
        ("ENCAIXAR CAIXA DE PAPELAO", EMBAL, "P"),
        ("FECHAR CAIXA COM FITA", EMBAL, "P"),
        ("ETIQUETAR NUMERO DE SERIE", EMBAL, "P"),
        ("PALETIZAR", EMPIL, "P"),
    ], [acab])
    # Accessory kits prepared beside the line, joined at the box.
    kit = l.ramo(12, [
        ("SEPARAR KIT DE ACESSORIOS", KITS, "P"),
        ("EMBALAR MANGUEIRA E REGULADOR", KITS, "P"),
        ("EMBALAR PES E PARAFUSOS", KITS, "P"),
        ("CONFERIR KIT DE ACESSORIOS", INSP, "D"),
    ])
    reg = l.ramo(12, [
        ("IMPRIMIR CERTIFICADO DE GARANTIA", LIDER, "P"),
        ("ANOTAR LOTE NO CERTIFICADO", LIDER, "P"),
    ])
    l.op("COLOCAR KIT E GARANTIA NA CAIXA", EMBAL, "P", 11, [emb, kit, reg], tempo=0.3)
    return l


def geladeira():
    l = Linha(7300)
    # Cabinet
    gab = l.ramo(1, [
        ("ABASTECER BOBINA DE ACO", EMPIL, "P"),
        ("CORTAR CHAPA DO GABINETE", PRENSA, "P"),
        ("DOBRAR GABINETE EM U", PRENSA, "P"),
        ("PONTEAR FUNDO DO GABINETE", SPONTO, "P"),
        ("PONTEAR TRAVESSA SUPERIOR", SPONTO, "P"),
        ("PONTEAR TRAVESSA INFERIOR", SPONTO, "P"),
        ("PONTEAR REFORCO LATERAL ESQUERDO", SPONTO, "P"),
        ("PONTEAR REFORCO LATERAL DIREITO", SPONTO, "P"),
        ("REBITAR SUPORTE DO COMPRESSOR", REBIT, "P"),
        ("REBITAR SUPORTE DOS RODIZIOS", REBIT, "P"),
        ("ESMERILHAR PONTOS DE SOLDA", M2, "P"),
        ("LIMPAR E DESENGRAXAR GABINETE", M1, "P"),
    ])
    pint = l.ramo(2, [
        ("PINTAR GABINETE A PO", PINTOR, "P"),
        ("CURAR PINTURA EM ESTUFA", PINTOR, "P"),
        ("INSPECIONAR PINTURA", INSP, "D"),
    ], [gab])
    cuba = l.ramo(3, [
        ("TERMOFORMAR CUBA INTERNA", PRENSA, "P"),
        ("REFILAR CUBA INTERNA", M1, "P"),
        ("FURAR CUBA PARA DRENO", M1, "P"),
        ("FIXAR DUTO DE AR NA CUBA", M2, "P"),
        ("FIXAR SUPORTES DAS PRATELEIRAS", M1, "P"),
    ], alt=4)
    evap = l.ramo(4, [
        ("ABASTECER EVAPORADOR", ABAST, "P"),
        ("FIXAR EVAPORADOR NA CUBA", M2, "P"),
        ("PASSAR TUBO CAPILAR", M3, "P"),
        ("VEDAR PASSAGEM DO CAPILAR", M2, "P"),
    ], [cuba], alt=3)
    a = l.op("ENCAIXAR CUBA NO GABINETE", M3, "P", 5, [pint, evap])
    a = l.op("VEDAR JUNTAS CUBA/GABINETE", M2, "P", 5, [a])
    a = l.op("APLICAR FITA DE ALUMINIO", M1, "P", 5, [a])
    a = l.op("FIXAR MANGUEIRA DO DRENO", M2, "P", 5, [a])
    a = l.op("FIXAR CHICOTE NO GABINETE", ELET, "E", 5, [a])
    a = l.op("POSICIONAR NO GABARITO DE ESPUMA", M3, "P", 6, [a])
    a = l.op("INJETAR POLIURETANO", M3, "P", 6, [a], tempo=1.1)
    a = l.op("CURAR ESPUMA NO GABARITO", M1, "P", 6, [a], tempo=1.15)
    espuma = l.op("RETIRAR DO GABARITO E REBARBAR", M1, "P", 6, [a])
    # Doors: two of them, each its own branch.
    portas = []
    for nome, zona in (("SUPERIOR", 7), ("INFERIOR", 8)):
        portas.append(l.ramo(zona, [
            ("DOBRAR CHAPA PORTA " + nome, PRENSA, "P"),
            ("PINTAR PORTA " + nome, PINTOR, "P"),
            ("FURAR PORTA %s P/ PUXADOR" % nome, M1, "P"),
            ("MONTAR CONTRAPORTA " + nome, M1, "P"),
            ("INJETAR ESPUMA PORTA " + nome, M3, "P"),
            ("REBARBAR ESPUMA PORTA " + nome, M1, "P"),
            ("MONTAR GAXETA PORTA " + nome, M2, "P"),
            ("FIXAR PUXADOR PORTA " + nome, M1, "P"),
            ("MONTAR PRATELEIRAS PORTA " + nome, M1, "P"),
        ], alt=15 - zona))
    # Refrigeration circuit.
    comp = l.ramo(9, [
        ("ABASTECER COMPRESSOR", EMPIL, "P"),
        ("MONTAR COXINS NO COMPRESSOR", M2, "P"),
        ("MONTAR RELE E PROTETOR", ELET, "E"),
        ("TESTAR PARTIDA DO COMPRESSOR", TESTE, "D"),
    ])
    cond = l.ramo(10, [
        ("ABASTECER CONDENSADOR", ABAST, "P"),
        ("DOBRAR SERPENTINA DO CONDENSADOR", PRENSA, "P"),
        ("FIXAR GRADE DO CONDENSADOR", M1, "P"),
        ("FIXAR VENTILADOR DO CONDENSADOR", M2, "P"),
        ("LIGAR VENTILADOR DO CONDENSADOR", ELET, "E"),
    ], alt=9)
    bandeja = l.ramo(10, [
        ("ABASTECER BANDEJA DE DEGELO", ABAST, "P"),
        ("FURAR BANDEJA DE DEGELO", M1, "P"),
    ])
    filtro = l.ramo(10, [
        ("PREPARAR FILTRO SECADOR", KITS, "P"),
        ("PREPARAR TUBO DE SUCCAO", KITS, "P"),
    ])
    a = l.op("FIXAR COMPRESSOR NO GABINETE", M3, "P", 11, [espuma, comp])
    a = l.op("FIXAR BANDEJA SOBRE O COMPRESSOR", M1, "P", 11, [a, bandeja])
    a = l.op("FIXAR CONDENSADOR NA TRASEIRA", M2, "P", 11, [a, cond])
    a = l.op("SOLDAR TUBO DE DESCARGA", SOLD, "P", 11, [a])
    a = l.op("SOLDAR FILTRO SECADOR", SOLD, "P", 11, [a, filtro])
    a = l.op("SOLDAR CAPILAR NO FILTRO", SOLD, "P", 11, [a])
    a = l.op("SOLDAR TUBO DE SUCCAO", SOLD, "P", 11, [a])
    a = l.op("TESTE DE VAZAMENTO COM HELIO", TESTE, "D", 12, [a], tempo=1.05)
    a = l.op("FAZER VACUO NO CIRCUITO", TESTE, "D", 12, [a], tempo=1.1)
    a = l.op("CARREGAR GAS REFRIGERANTE", TESTE, "D", 12, [a])
    circuito = l.op("LACRAR TUBO DE PROCESSO", SOLD, "P", 12, [a])
    # Electrical parts, prepared in kits along the line.
    eletr = []
    for item in ("TERMOSTATO", "LAMPADA INTERNA", "INTERRUPTOR DA PORTA", "VENTILADOR",
                 "RESISTENCIA DEGELO", "SENSOR DE TEMPERATURA"):
        eletr.append(l.ramo(13, [
            ("SEPARAR " + item, KITS, "E"),
            ("MONTAR " + item, ELET, "E"),
            ("TESTAR " + item, TESTE, "D"),
        ], alt=14))
    painel = l.ramo(14, [
        ("ABASTECER PAINEL DE CONTROLE", ABAST, "P"),
        ("MONTAR PLACA ELETRONICA NO PAINEL", ELET, "E"),
        ("MONTAR BOTOEIRA NO PAINEL", ELET, "E"),
        ("LIGAR DISPLAY A PLACA", ELET, "E"),
        ("TESTAR PAINEL NA BANCADA", TESTE, "D"),
    ])
    eletr.append(painel)
    dispenser = l.ramo(13, [
        ("ABASTECER RESERVATORIO DE AGUA", ABAST, "P"),
        ("MONTAR TORNEIRA DO DISPENSER", M2, "P"),
        ("LIGAR MANGUEIRA DO DISPENSER", M2, "P"),
        ("TESTAR VAZAO DO DISPENSER", TESTE, "D"),
    ])
    # Internal accessories: shelves, drawers, ice trays.
    acess = []
    for item, n in (("PRATELEIRA DE VIDRO", 5), ("GAVETA DE LEGUMES", 2), ("TAMPA DA GAVETA", 2),
                    ("FORMA DE GELO", 2)):
        passos = [("ABASTECER " + item, ABAST, "P")]
        for k in range(1, n + 1):
            passos.append(("LIMPAR %s %d" % (item, k), M1, "P"))
            passos.append(("INSPECIONAR %s %d" % (item, k), INSP, "D"))
        acess.append(l.ramo(14, passos, alt=13))
    # Main line: everything joins, the doors go on, the circuit and the electrics.
    a = l.op("LIGAR COMPONENTES ELETRICOS", ELET, "E", 15, [circuito] + eletr, tempo=1.1)
    for k in range(1, 5):
        a = l.op("FIXAR PARAFUSO DO PAINEL %d" % k, M1, "P", 15, [a], tempo=0.15)
    a = l.op("MONTAR DOBRADICA SUPERIOR", M2, "P", 16, [a], alt=15)
    a = l.op("MONTAR PORTA SUPERIOR", M3, "P", 16, [a, portas[0]])
    a = l.op("MONTAR DOBRADICA INTERMEDIARIA", M2, "P", 16, [a])
    a = l.op("MONTAR PORTA INFERIOR", M3, "P", 16, [a, portas[1]])
    a = l.op("MONTAR DOBRADICA INFERIOR", M2, "P", 16, [a])
    a = l.op("REGULAR ALINHAMENTO DAS PORTAS", AJUST, "P", 16, [a])
    a = l.op("MONTAR DISPENSER NA PORTA", M2, "P", 16, [a, dispenser])
    a = l.op("FIXAR TAMPA TRASEIRA", M1, "P", 15, [a])
    a = l.op("PARAFUSAR TAMPA TRASEIRA (8)", M1, "P", 15, [a])
    a = l.op("FIXAR RODIZIOS TRASEIROS", M2, "P", 15, [a])
    a = l.op("MONTAR PES NIVELADORES", M1, "P", 15, [a])
    a = l.op("MONTAR RODAPE FRONTAL", M1, "P", 15, [a])
    a = l.op("MONTAR GRADE DO RODAPE", M1, "P", 15, [a])
    corpo = a
    testes = []
    for item in ("RIGIDEZ DIELETRICA", "CORRENTE DE FUGA", "POTENCIA", "TEMPERATURA",
                 "RUIDO", "VEDACAO DAS PORTAS", "LAMPADA E INTERRUPTOR", "DEGELO",
                 "CONSUMO DE ENERGIA", "ATERRAMENTO"):
        testes.append(l.op("TESTE DE " + item, TESTE, "D", 17, [corpo], alt=18))
    a = l.op("REGISTRAR RESULTADOS DOS TESTES", LIDER, "D", 18, testes)
    a = l.op("COLOCAR ACESSORIOS INTERNOS", M1, "P", 19, [a] + acess)
    for k in range(1, 4):
        a = l.op("LIMPAR E ETIQUETAR LADO %d" % k, M1, "P", 19, [a], tempo=0.2)
    a = l.op("APLICAR ADESIVO DECORATIVO", M1, "P", 19, [a])
    acab = l.op("INSPECAO FINAL DE ACABAMENTO", INSP, "D", 19, [a])
    # Packaging material, manuals and labels: parallel branches joined at the box.
    emb = []
    for item in ("BASE DE MADEIRA", "CANTONEIRAS", "SACO PLASTICO", "CAIXA DE PAPELAO",
                 "MANUAL DO USUARIO", "ETIQUETA DE CONSUMO", "CERTIFICADO DE GARANTIA",
                 "KIT DE PES"):
        emb.append(l.ramo(20, [
            ("ABASTECER " + item, ABAST, "P"),
            ("PREPARAR " + item, EMBAL, "P"),
            ("CONFERIR " + item, INSP, "D"),
        ], alt=21))
    etiquetas = l.ramo(20, [
        ("IMPRIMIR ETIQUETA DE SERIE", LIDER, "P"),
        ("CONFERIR ETIQUETA DE SERIE", INSP, "D"),
    ])
    emb.append(etiquetas)
    a = l.op("EMBALAR GELADEIRA", EMBAL, "P", 21, [acab] + emb, tempo=0.9)
    a = l.op("CINTAR EMBALAGEM", EMBAL, "P", 21, [a])
    a = l.op("AUDITORIA DE PRODUTO (AMOSTRA)", AUDIT, "D", 22, [a])
    produto = a
    # Spare parts packed for the lot beside the line: fourteen independent branches that
    # the release of the lot waits for with the product, the whole precedence window.
    pecas = ["GAXETA", "PRATELEIRA", "GAVETA", "PUXADOR", "LAMPADA", "TERMOSTATO",
             "DOBRADICA", "PE NIVELADOR", "FORMA DE GELO", "FILTRO", "PORTA-OVOS",
             "TAMPA DO DRENO", "BOTAO", "CAPA DO RELE"]
    fins = []
    for peca in pecas:
        fins.append(l.ramo(23, [
            ("SEPARAR REPOSICAO " + peca, KITS, "P"),
            ("EMBALAR REPOSICAO " + peca, EMBAL, "P"),
        ], alt=22))
    for doc in ("NOTA DE PRODUCAO", "FICHA DE INSPECAO", "REGISTRO DE TESTES",
                "ROMANEIO DE CARGA", "ORDEM DE EXPEDICAO")[:224 - len(l.ops)]:
        produto = l.op("CONFERIR " + doc, LIDER, "P", 22, [produto], tempo=0.2)
    l.op("LIBERAR LOTE PARA EXPEDICAO", LIDER, "P", 22, fins + [produto], tempo=0.3)
    assert len(l.ops) == 225, len(l.ops)
    assert all(d.count("CONFERIR") < 2 for d, *_ in l.ops)
    assert len(l.ops[-1][7]) == 15, l.ops[-1][7]
    return l


if __name__ == "__main__":
    f = fogao()
    open("data/linhas/fogao4b.csv", "w").write(f.csv("20/04/95", "ENG. HELENA COSTA"))
    g = geladeira()
    open("data/linhas/geladeir.csv", "w").write(g.csv("02/06/95", "ENG. ROBERTO LIMA"))
    print(len(f.ops), len(g.ops))
