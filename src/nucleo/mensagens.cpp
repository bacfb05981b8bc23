#include "nucleo/mensagens.hpp"

#include "nucleo/tabela.hpp"

namespace korventa {

namespace {

// TabelaMensagens. Messages 3, 9 and 36 end with a blank.
constexpr Tabela<std::string_view, numMensagens> TabelaMensagens{{
    "ARQUIVO DE CONFIGURACAO NAO ENCONTRADO",
    "ERRO : SEM PRECEDENCIA SATISFEITA - Oper :",
    "ERRO : OPERACAO IMPLICITA - Oper ",
    "SAIR SEM GRAVAR (S/N) ?",
    "BALANCEAMENTO ABORTADO",
    "ERRO NO PREENCHIMENTO DOS DADOS",
    "EXECUTANDO BALANCEAMENTO ...",
    "RESUMO DE PESSOAL NAO CONSTA DO RELATORIO DE BALANCEAMENTO",
    "NAO EDITADO ",
    "ERRO : NECESSARIO EDICAO DE NP",
    "NAO EXISTE RESULTADO DE BALANCEAMENTO DISPONIVEL",
    "IMPRESSAO ABORTADA",
    "IMPRESSORA NAO DISPONIVEL",
    "NAO EXISTE LINHA DE MONTAGEM DISPONIVEL",
    "ERRO - VOLUME DE PRODUCAO INCOMPATIVEL",
    "ESC - RETORNAR   F1 - GRAVAR   F2 - VERIFICAR   F3 - COMUTAR   F4 - EDICAO",
    "ERRO : INCONSISTENCIA DE DADOS. CONFIRMA SAIDA (S/N)?",
    "ARQUIVO DE CARGOS NAO ENCONTRADO",
    "OPERACAO INCONSISTENTE",
    "LINHA DE MONTAGEM CONSISTENTE",
    "VERIFICANDO LINHA DE MONTAGEM ...",
    "F5-INSERIR  F6-DELETAR  PgDn-PROX  PgUp-ANT  Ctrl_PgDn-ULT  Ctrl_PgUp-PRIM",
    "     ESC - RETORNAR          ENTER - SELECIONAR          F1 - GRAVAR",
    "DUPLICIDADE DE CARGOS",
    "PREENCHIMENTO INCORRETO",
    "               ESC - RETORNAR                   F4 - EDICAO",
    "GRAVANDO CONFIGURACAO ...",
    "GRAVANDO LINHA DE MONTAGEM ...",
    "       ESC - RETORNAR            F1 - GRAVAR            EDICAO - F4",
    "VERIFICANDO LISTA DE CARGOS ...",
    "LISTA DE CARGOS VERIFICADA",
    "GRAVANDO LISTA DE CARGOS ...",
    "ERRO : NUMERO INVALIDO DE PESSOAL",
    "GRAVACAO EFETUADA COM SUCESSO",
    "ERRO DE GRAVACAO",
    "ESPACO EM DISCO INSUFICIENTE ",
    "NAO EXISTE LISTA DE CARGOS DISPONIVEL",
    "IMPRIMINDO ...",
    "ERRO DE IMPRESSAO",
}};

} // namespace

std::string_view mensagem(int n) {
    if (n < 1 || n > numMensagens) return {};
    return TabelaMensagens[static_cast<std::size_t>(n)];
}

} // namespace korventa
