// SPDX-License-Identifier: LicenseRef-Orvelina
// The CRT on SQLite and PostgreSQL: its tables, a full round trip, the long
// descriptions, the lookups, the invoicing combo and the invoiced flag.
#include "fixture.h"

#include "common/error.h"
#include "data/tablas.h"
#include "scripteddialogs.h"
#include "transport/crt.h"
#include "transport/id_en_lista.h"

namespace {

using Crt = TransporteTest;

// 600 characters with tabs, line feeds and carriage returns, none at the ends.
QString descripcion_larga()
{
    // Chunks of 35 characters, numbered with three digits, are appended until there are at least
    // 600; 18 chunks give 630. Cutting to 599 and adding X gives exactly 600 characters, starting
    // with "Item" and ending in X, so no tab or line break sits at either end.
    QString t;
    for (int i = 0; t.size() < 600; ++i)
        t += QStringLiteral("Item %1\tcajas de carton\r\nlote %1\n").arg(i, 3, 10, QLatin1Char('0'));
    t.truncate(599);
    return t + u'X';
}

// Starts from a database without the tables: constructing the crt must create the header
// (TR600004) and the lines (TR600003), and a second construction must leave the sorted column list
// as it was.
TEST_P(Crt, FreshDatabaseGetsBothTablesWithEveryColumnTheSystemUses)
{
    DBConn *vacia = extraDb("VACIA");
    crt c(vacia);
    const QStringList cabezal = columnas(vacia, "TR600004");
    for (const char *col : {"codigo", "numero", "aduana_origen", "destino", "monedaflete", "monedaseguro", "facturado",
                            "fechacarga", "fechaemision", "fecha_creado", "saldo"})
        EXPECT_TRUE(cabezal.contains(col)) << col;
    EXPECT_TRUE(columnas(vacia, "TR600003").contains("valordeclarado"));
    // A second start changes nothing.
    crt otra(vacia);
    EXPECT_EQ(columnas(vacia, "TR600004"), cabezal);
}

TEST_P(Crt, ShippedSchemaHoldsEveryColumnTheCrtAdds)
{
    // On the shipped schema the constructor must add no column, so the sorted lists taken before
    // and after it must match.
    const QStringList cabezal = columnas(transporte(), "TR600004");
    const QStringList lineas = columnas(transporte(), "TR600003");
    crt c(transporte());
    EXPECT_EQ(columnas(transporte(), "TR600004"), cabezal);
    EXPECT_EQ(columnas(transporte(), "TR600003"), lineas);
}

TEST_P(Crt, ThreeLinesAndA600CharacterDescriptionLoadExactly)
{
    crt c(transporte());
    c.Numero = "UY-123";
    c.empresa = 4;
    c.remitente = 11;
    c.destinatario = 12;
    c.consignatario = 13;
    c.PaisOrigen = 1;
    c.PaisDestino = 2;
    c.peligrosa = true;
    c.Monto_Flete = 1234.5;
    c.Monto_Seguro = 12.25;
    c.Prorrateo_Flete = 2;
    c.lugar_emision = "MONTEVIDEO";
    c.lugar_flete = "O'HIGGINS";
    c.fecha_emision = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    c.porc_internacional = 80;
    c.factura = "FC 1";
    c.pagdestinoint = true;
    c.val_int_dest = 987.65;
    c.destino = 77;
    c.monedaFlete = 840;
    // The middle line carries the 600-character text and the outer lines short words, so a piece
    // split that spills into a neighbouring line shows.
    const QString larga = descripcion_larga();
    const QStringList descripciones{"CAJAS", larga, "BOLSAS"};
    for (int i = 0; i < 3; ++i) {
        crt_lin *l = c.add();
        l->linea = i + 1;
        l->tipobulto = "CJ";
        l->bultos = 10 * (i + 1);
        l->pesobruto = 100.5 * (i + 1);
        l->valor = 1000 + i;
        l->valorDeclarado = 2000 + i;
        l->moneda = 840;
        l->setDescripcion(descripciones[i]);
    }
    c.get_item(2)->imagenes.AgregoImagen(31);
    ASSERT_NO_THROW(c.salvo());
    const int codigo = c.Codigo;
    EXPECT_GT(codigo, 0);

    crt leido(transporte());
    ASSERT_TRUE(leido.cargo(codigo));
    EXPECT_EQ(leido.Numero, "UY-123");
    EXPECT_EQ(leido.empresa, 4);
    EXPECT_EQ(leido.remitente, 11);
    EXPECT_EQ(leido.destinatario, 12);
    EXPECT_EQ(leido.consignatario, 13);
    EXPECT_EQ(leido.PaisDestino, 2);
    EXPECT_TRUE(leido.peligrosa);
    EXPECT_DOUBLE_EQ(leido.Monto_Flete, 1234.5);
    EXPECT_DOUBLE_EQ(leido.Monto_Seguro, 12.25);
    EXPECT_EQ(leido.Prorrateo_Flete, 2);
    EXPECT_EQ(leido.lugar_flete, "O'HIGGINS");
    EXPECT_EQ(leido.fecha_emision.date(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(leido.porc_internacional, 80);
    EXPECT_TRUE(leido.pagdestinoint);
    // pagorigenint is never set, so it must read false.
    EXPECT_FALSE(leido.pagorigenint);
    EXPECT_DOUBLE_EQ(leido.val_int_dest, 987.65);
    EXPECT_EQ(leido.destino, 77);
    EXPECT_EQ(leido.monedaFlete, 840);
    ASSERT_EQ(leido.count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const crt_lin *l = leido.get_item(i);
        EXPECT_EQ(l->linea, i + 1);
        EXPECT_EQ(l->tipobulto, "CJ");
        EXPECT_DOUBLE_EQ(l->bultos, 10 * (i + 1));
        EXPECT_DOUBLE_EQ(l->pesobruto, 100.5 * (i + 1));
        EXPECT_DOUBLE_EQ(l->valorDeclarado, 2000 + i);
        // Each description comes back as a single entry, and descripcion() returns it with CRLF
        // appended.
        EXPECT_EQ(l->LineasDescripcion, QStringList{descripciones[i]});
        EXPECT_EQ(l->descripcion(), descripciones[i] + "\r\n");
    }
    // The short description: at most 240 characters, without line breaks.
    EXPECT_LE(leido.get_item(1)->descripcionEnvio.size(), 240);
    // The short description drops CR and LF, so the first chunk's CRLF vanishes and "carton" runs
    // straight into "lote"; the tab stays.
    EXPECT_TRUE(leido.get_item(1)->descripcionEnvio.startsWith("Item 000\tcajas de cartonlote 000"));
    ASSERT_EQ(leido.get_item(2)->imagenes.count(), 1);
    EXPECT_EQ(leido.get_item(2)->imagenes.get_item(0)->imagen, 31);
    EXPECT_EQ(leido.get_item(2)->imagenes.get_item(0)->operacion, "A");
    // get_linea looks a line up by its number (number 2 is at index 1) and answers null for an
    // unknown number, while get_item past the end throws.
    EXPECT_EQ(leido.get_linea(2), leido.get_item(1));
    EXPECT_EQ(leido.get_linea(9), nullptr);
    EXPECT_THROW(leido.get_item(3), EOrvError);
    // Lines not on any MIC keep their balance.
    EXPECT_EQ(filas("select saldo from TR600003 order by linea"), (QStringList{"1", "1", "1"}));
}

TEST_P(Crt, LongDescriptionsAreStoredIn250CharacterPieces)
{
    crt c(transporte());
    // 600 characters are expected as pieces of 250, 250 and 100, with orden 0, 1 and 2.
    const QString texto = QString(250, 'a') + QString(250, 'b') + QString(100, 'c');
    // In the second line the typed tab is stored as &amp9;, while a literal "&amp9;" already in
    // the text is stored as it is.
    const int cod = nuevo_crt(c, "P1", 1, 0, 0, {texto, "uno\tdos &amp9; tres"});
    EXPECT_EQ(
        filas(QStringLiteral("select orden, texto from TR600127 where cod_crt=%1 and linea=1 order by orden").arg(cod)),
        (QStringList{"0|" + QString(250, 'a'), "1|" + QString(250, 'b'), "2|" + QString(100, 'c')}));
    EXPECT_EQ(filas(QStringLiteral("select texto from TR600127 where cod_crt=%1 and linea=2").arg(cod)),
              QStringList{"uno&amp9;dos &amp9; tres"});
    // Typed as text, the escape comes back as a TAB.
    ASSERT_TRUE(c.cargo(cod));
    EXPECT_EQ(c.get_item(1)->LineasDescripcion, QStringList{"uno\tdos \t tres"});
    // Saving again replaces the pieces.
    c.get_item(0)->setDescripcion("corta");
    ASSERT_NO_THROW(c.salvo());
    // The 600-character line first had three pieces; after saving "corta" it must have one.
    EXPECT_EQ(entero(QStringLiteral("select count(*) from TR600127 where cod_crt=%1 and linea=1").arg(cod)), 1);
}

TEST_P(Crt, PiecesJoinInOrderWithTheEscapesRestoredInAnyCase)
{
    exec(transporte(), "insert into TR600004 (codigo, numero, empresa) values (5, 'X', 1)");
    // Case 1 decodes escapes whatever their case (&AMP13; becomes CR). Cases 2 and 3 have no
    // pieces and a blank or empty short text, giving no lines. In case 4 the short text stands in
    // when there are no pieces. In case 5 pieces override the short text, and their last line
    // break is kept.
    struct Caso {
        int linea;
        const char *corta;  // the line's short description
        QStringList piezas; // by orden, inserted last first
        QStringList lineas;
        QString descripcion;
    } casos[] = {
        {1, "", {"ab&amp9;c", "d&AMP13;"}, {"ab\tcd\r"}, "ab\tcd\r\r\n"},
        {2, "   ", {}, {}, ""},
        {3, "", {}, {}, ""},
        {4, "PALABRA", {}, {"PALABRA"}, "PALABRA\r\n"},
        {5, "  CORTA", {"LARGA&amp10;"}, {"LARGA\n"}, "LARGA\n\r\n"},
    };
    for (const Caso &k : casos) {
        exec(transporte(), QStringLiteral("insert into TR600003 (numero, linea, descripcion) values (5, %1, '%2')")
                               .arg(k.linea)
                               .arg(k.corta));
        // Pieces are inserted from the highest orden down, so the load must sort by orden rather
        // than rely on insertion order.
        for (int orden = static_cast<int>(k.piezas.size()) - 1; orden >= 0; --orden)
            exec(transporte(), QStringLiteral("insert into TR600127 values (5, %1, %2, '%3')")
                                   .arg(k.linea)
                                   .arg(orden)
                                   .arg(k.piezas[orden]));
    }
    crt c(transporte());
    ASSERT_TRUE(c.cargo(5));
    ASSERT_EQ(c.count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(casos[i].linea);
        EXPECT_EQ(c.get_item(i)->LineasDescripcion, casos[i].lineas);
        EXPECT_EQ(c.get_item(i)->descripcion(), casos[i].descripcion);
    }
    // The raw pieces, each on its own line, escapes as stored.
    EXPECT_EQ(c.DoyDescLarga(5, 1), "ab&amp9;c\r\nd&AMP13;\r\n");
    EXPECT_EQ(c.DoyDescLarga(5, 4), "");
}

TEST_P(Crt, AMissingCrtLeavesTheObjectEmptyAndLookupsAnswerNothing)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "A-1", 3);
    nuevo_crt(c, "A-1", 4);
    nuevo_crt(c, "B-2", 4);
    EXPECT_EQ(c.doy_codigo("A-1", 3), cod);
    EXPECT_EQ(c.doy_codigo("A-1", 4), cod + 1);
    EXPECT_EQ(c.doy_codigo("A-1", 0), cod); // any company: the first row
    EXPECT_EQ(c.doy_codigo("B-2", 3), 0);
    EXPECT_EQ(c.doy_codigo("Z'9", 0), 0);
    EXPECT_EQ(c.doy_numero(cod + 2), "B-2");
    EXPECT_EQ(c.doy_numero(999), QString());
    EXPECT_TRUE(c.existe("A-1", 3, 0));
    // The third argument leaves out that code: A-1 of company 3 exists, but only as cod itself.
    EXPECT_FALSE(c.existe("A-1", 3, cod));

    ASSERT_TRUE(c.cargo(cod));
    EXPECT_EQ(c.count(), 1);
    // A failed load clears what the earlier successful one left: no code, no number, no lines.
    EXPECT_FALSE(c.cargo(999));
    EXPECT_EQ(c.Codigo, 0);
    EXPECT_EQ(c.Numero, QString());
    EXPECT_EQ(c.count(), 0);
    EXPECT_TRUE(c.cargo_crt("A-1", 4));
    EXPECT_EQ(c.Codigo, cod + 1);
    // No CRT numbered A-1 belongs to company 5.
    EXPECT_FALSE(c.cargo_crt("A-1", 5));
}

// The companion program adds the dates: a header without them gets them
// when the object starts, and the rows stored before read as zero dates.
TEST_P(Crt, MissingDateColumnsAreAddedAndReadAsZeroDates)
{
    {
        crt c(transporte());
        c.Numero = "D";
        c.fecha_carga = c.fecha_emision = c.fecha_creado = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
        c.add()->linea = 1;
        ASSERT_NO_THROW(c.salvo());
        ASSERT_TRUE(c.cargo(c.Codigo));
        EXPECT_EQ(c.fecha_creado.date(), QDate(2024, 1, 2));
    }
    // Only the header's date columns are removed; the row saved above stays and is read back
    // through the new object.
    for (const char *columna : {"fechacarga", "fechaemision", "fecha_creado"})
        exec(transporte(), QStringLiteral("alter table TR600004 drop column %1").arg(columna));
    crt c(transporte());
    ASSERT_TRUE(c.cargo(1));
    for (const QDateTime &f : {c.fecha_carga, c.fecha_emision, c.fecha_creado})
        EXPECT_EQ(f.date(), QDate(1899, 12, 30));
    EXPECT_EQ(c.Numero, "D");
    EXPECT_EQ(c.count(), 1);
}

TEST_P(Crt, LoadFailsWhenTheDescriptionOrImageTableIsMissing)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "T", 1);
    // The tables are dropped one after the other, so the second check runs with both of them
    // missing.
    for (const char *tabla : {"TR600126", "TR600127"}) {
        exec(transporte(), QStringLiteral("drop table %1").arg(tabla));
        EXPECT_THROW(c.cargo(cod), EDatabaseError) << tabla;
    }
}

TEST_P(Crt, SaveFailureRaisesAfterTheRollback)
{
    // Scripted dialogs record any message instead of showing it; the failure must come as an
    // exception, with no dialog.
    ScriptedDialogs dialogos;
    crt c(transporte());
    // Without the pieces table the save fails at removing the goods description, as the expected
    // message says.
    exec(transporte(), "drop table TR600127");
    c.Numero = "F";
    c.add()->linea = 1;
    try {
        c.salvo();
        ADD_FAILURE() << "the save went through";
    } catch (const EOrvError &e) {
        EXPECT_EQ(e.message(), "Ocurrieron errores al intentar guardar el crt. Error: "
                               "No se pudo borrar la descripcion de la mercaderia");
        EXPECT_FALSE(transporte()->inTransaction());
    }
    EXPECT_TRUE(dialogos.messages.isEmpty());
    // Nothing of it stays: not the header, not the line, not the key.
    EXPECT_EQ(filas("select count(*) from TR600004"), QStringList{"0"});
    EXPECT_EQ(filas("select count(*) from TR600003"), QStringList{"0"});
    // The key the save had taken is cleared again after the rollback.
    EXPECT_EQ(c.Codigo, 0);
}

TEST_P(Crt, ShortDescriptionFitsItsColumnAfterFolding)
{
    // "&" is written as "&amp;": cut first and folded after, 240 would not fit.
    crt c(transporte());
    // 120 ampersands grow to 600 characters when folded, so a cut at 240 made before folding would
    // leave far more than 240.
    const int cod = nuevo_crt(c, "S", 1, 0, 0, {QString(120, '&') + QString(200, 'x')});
    const QString corta = filas(QStringLiteral("select descripcion from TR600003 where numero=%1").arg(cod)).value(0);
    EXPECT_LE(corta.size(), 240);
    EXPECT_TRUE(corta.startsWith("&amp;&amp;"));
}

TEST_P(Crt, ShortDescriptionNeverEndsInHalfOfATwoUnitCharacter)
{
    // An emoji straddling the 240th place, before folding and after "&"
    // grew into "&amp;": it is left out whole, not stored as a broken mark.
    const QString emoji = QStringLiteral("\U0001F69A");
    // Case 1: 239 x's put the emoji's first unit at place 240, so the emoji is dropped. Case 2:
    // 234 x's plus "&amp;" make 239, and the emoji would reach 241, so it is dropped. Case 3: 238
    // plus the emoji's two units make exactly 240, so it fits.
    const struct {
        QString descripcion;
        QString corta;
    } casos[] = {
        {QString(239, 'x') + emoji + "fin", QString(239, 'x')},
        {QString(234, 'x') + '&' + emoji + "fin", QString(234, 'x') + "&amp;"},
        {QString(238, 'x') + emoji + "fin", QString(238, 'x') + emoji},
    };
    crt c(transporte());
    int n = 0;
    for (const auto &caso : casos) {
        const int cod = nuevo_crt(c, QString::number(++n), 1, 0, 0, {caso.descripcion});
        EXPECT_EQ(filas(QStringLiteral("select descripcion from TR600003 where numero=%1").arg(cod)).value(0),
                  caso.corta)
            << n;
        // The reading helper must give the same stored short text.
        EXPECT_EQ(c.descripcion_de_la_linea(cod, 1), caso.corta) << n;
    }
}

TEST_P(Crt, InvoicingComboListsOnlyTheUnflaggedCrtsOfTheCompany)
{
    crt c(transporte());
    const int c1 = nuevo_crt(c, "0003", 1, 10, 20);
    const int c2 = nuevo_crt(c, "0001", 1, 30, 10);
    const int c3 = nuevo_crt(c, "0002", 1, 30, 40);
    const int c4 = nuevo_crt(c, "0004", 1, 10, 20);
    const int c5 = nuevo_crt(c, "0005", 2, 10, 20);
    // NULL and 0 both count as not invoiced and 1 as invoiced; c5 keeps the value it was saved
    // with.
    exec(transporte(), QStringLiteral("update TR600004 set facturado=NULL where codigo=%1").arg(c1));
    exec(transporte(), QStringLiteral("update TR600004 set facturado=0 where codigo=%1").arg(c2));
    exec(transporte(), QStringLiteral("update TR600004 set facturado=0 where codigo=%1").arg(c3));
    exec(transporte(), QStringLiteral("update TR600004 set facturado=1 where codigo=%1").arg(c4));
    struct Caso {
        int empresa, cliente;
        // A client matches as sender or as addressee: client 10 is the sender of c1 and the
        // addressee of c2, while c4 is flagged, hence 0001 and 0003. Company 0 means any company,
        // and the numbers come sorted.
        QStringList numeros;
    } casos[] = {
        {1, 0, {"0001", "0002", "0003"}},
        {1, 10, {"0001", "0003"}},
        {1, 40, {"0002"}},
        {2, 0, {"0005"}},
        {3, 0, {}},
        {0, 0, {"0001", "0002", "0003", "0005"}},
        {0, 20, {"0003", "0005"}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(testing::Message() << k.empresa << "/" << k.cliente);
        const orv::ListaCombo combo = c.cargo_combo_facturar(k.empresa, k.cliente);
        EXPECT_EQ(combo.textos(), k.numeros);
        EXPECT_TRUE(combo.limpiar);
        EXPECT_FALSE(combo.seleccionUnica);
        // Each number carries its CRT's key: a company may give one number
        // to two of its CRTs.
        const QHash<QString, int> claves{{"0001", c2}, {"0002", c3}, {"0003", c1}, {"0005", c5}};
        for (const orv::ItemCombo &i : combo.items)
            EXPECT_EQ(i.codigo, QVariant(claves.value(i.texto))) << i.texto.toStdString();
    }
}

TEST_P(Crt, TakingFlagsAtOnceAndGivingBackClears)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "1", 1);
    const QString flag = QStringLiteral("select facturado from TR600004 where codigo=%1").arg(cod);
    EXPECT_TRUE(c.marco_facturado(cod, true));
    EXPECT_EQ(entero(flag), 1);
    // Taking is a single check and set: a second take finds the flag already set, answers false
    // and leaves it at 1.
    EXPECT_FALSE(c.marco_facturado(cod, true)); // taken already
    EXPECT_EQ(entero(flag), 1);
    EXPECT_TRUE(c.marco_facturado(cod, false));
    EXPECT_EQ(entero(flag), 0);
    // A code no CRT has: no row changes, nothing raises.
    EXPECT_FALSE(c.marco_facturado(999, true));
    EXPECT_TRUE(c.marco_facturado(999, false));
    EXPECT_EQ(entero("select count(*) from TR600004 where facturado=1"), 0);
}

TEST_P(Crt, OfTwoConnectionsTakingTheSameCrtOnlyOneWins)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "1", 1);
    // A second connection plays another workstation taking the same CRT at the same time.
    std::unique_ptr<DBConn> otra = openSecond();
    crt puesto2(otra.get());
    EXPECT_TRUE(c.marco_facturado(cod, true));
    EXPECT_FALSE(puesto2.marco_facturado(cod, true));
    // Given back, the other workstation can take it.
    c.marco_facturado(cod, false);
    EXPECT_TRUE(puesto2.marco_facturado(cod, true));
    EXPECT_FALSE(c.marco_facturado(cod, true));
}

TEST_P(Crt, ProratingByWeightPackagesOrValue)
{
    crt c(transporte());
    c.Monto_Flete = 100;
    c.Monto_Seguro = 40;
    // Totals are 40 packages, 400 kg and 200 in value. The call passes value 50, packages 10 and
    // weight 300. Base 1 uses weight: 300/400 of 100 is 75. Base 2 uses packages: 10/40 gives 25.
    // Base 3 uses value: 50/200 gives 25. Bases 0 and 4 give nothing.
    for (auto [bultos, peso, valor] : {std::tuple{10.0, 300.0, 50.0}, std::tuple{30.0, 100.0, 150.0}}) {
        crt_lin *l = c.add();
        l->bultos = bultos;
        l->pesobruto = peso;
        l->valor = valor;
    }
    struct Caso {
        int base;
        double flete;
    } casos[] = {{1, 75}, {2, 25}, {3, 25}, {0, 0}, {4, 0}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.base);
        c.Prorrateo_Flete = k.base;
        c.Prorrateo_Seguro = k.base;
        EXPECT_DOUBLE_EQ(c.flete_prorrateado(50, 10, 300), k.flete);
        // Insurance is 40, that is 0.4 of the freight, so each of its shares is the freight share
        // times 0.4.
        EXPECT_DOUBLE_EQ(c.seguro_prorrateado(50, 10, 300), k.flete * 0.4);
    }
    // Totals of 0 give no share.
    crt vacio(transporte());
    vacio.Prorrateo_Flete = 2;
    vacio.Monto_Flete = 100;
    EXPECT_DOUBLE_EQ(vacio.flete_prorrateado(1, 1, 1), 0);
}

TEST_P(Crt, BalancesAgainstTheMics)
{
    crt c(transporte());
    const int cod = nuevo_crt(c, "S", 1, 0, 0, {"A", "B"}); // 10 packages a line
    exec(transporte(), QStringLiteral("insert into TR600009 (codigo, cod_crt, linea, bultos, valor, pesobruto) "
                                      "values (1, %1, 1, 4, 0, 0)")
                           .arg(cod));
    exec(transporte(), QStringLiteral("insert into TR600009 (codigo, cod_crt, linea, bultos, valor, pesobruto) "
                                      "values (2, %1, 2, 12, 0, 0)")
                           .arg(cod));
    EXPECT_DOUBLE_EQ(c.Doy_Saldo_Bultos(cod, 1), 6);
    EXPECT_DOUBLE_EQ(c.Doy_Saldo_Bultos(cod, 2), 0); // more on MICs than the line holds
    EXPECT_DOUBLE_EQ(c.Doy_Saldo_Bultos(cod, 0), 4);
    double valor = 0, peso = 0, bultos = 0;
    // The raw figure is not clamped: 10 − 12 gives −2.
    c.saldo_de_la_linea(cod, 2, valor, peso, bultos);
    EXPECT_DOUBLE_EQ(bultos, -2);
    c.actualizo_saldo_de_la_linea(cod, 1);
    c.actualizo_saldo_de_la_linea(cod, 2);
    EXPECT_EQ(filas(QStringLiteral("select saldo from TR600003 where numero=%1 order by linea").arg(cod)),
              (QStringList{"1", "0"}));
    EXPECT_TRUE(c.tiene_saldo(cod));
    c.seteo_con_saldo_a_la_linea(cod, 2);
    EXPECT_EQ(entero(QStringLiteral("select saldo from TR600003 where numero=%1 and linea=2").arg(cod)), 1);
    EXPECT_EQ(c.doy_cantidad_mics_afectados(cod), 0);

    // The balance cannot be stored, then the MIC lines cannot be read: each
    // error names the line and says why in the engine's words.
    if (engine() == u"POSTGRESQL") {
        exec(transporte(), "create function falla_saldo() returns trigger as $$ begin raise exception 'saldo "
                           "bloqueado'; end $$ language plpgsql");
        exec(transporte(), "create trigger falla_saldo before update on TR600003 for each row "
                           "execute function falla_saldo()");
    } else {
        exec(transporte(), "create trigger falla_saldo before update on TR600003 "
                           "begin select raise(abort, 'saldo bloqueado'); end");
    }
    try {
        c.actualizo_saldo_de_la_linea(cod, 1);
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo actualizar el saldo de la linea 1: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("saldo bloqueado"))) << e.message().toStdString();
    }
    // With the MIC lines table gone, the failure moves to reading those lines, and the engine's
    // message names the table.
    exec(transporte(), QStringLiteral("drop table TR600009"));
    try {
        c.actualizo_saldo_de_la_linea(cod, 1);
        ADD_FAILURE() << "no error";
    } catch (const EOrvError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("No se pudieron cargar los datos de la linea 1 en la relacion con el crt: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("TR600009"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

TEST_P(Crt, ImagesOtherThanTheCurrentOneAreDropped)
{
    crt c(transporte());
    c.Numero = "I";
    c.imagen = 7;
    crt_lin *l = c.add();
    l->linea = 1;
    // Image 7 is added twice but kept once, so there are three entries with sequence numbers 1 to
    // 3.
    for (int img : {5, 7, 9, 7})
        l->imagenes.AgregoImagen(img);
    ASSERT_EQ(l->imagenes.count(), 3);
    EXPECT_EQ(l->imagenes.get_item(2)->secuencial, 3);
    ASSERT_NO_THROW(c.salvo());
    // Sequence 2 holds image 7.
    EXPECT_EQ(c.doy_imagen_por_secuencial(c.Codigo, 2), 7);
    // Of the three references, only the CRT's current image 7 must stay, with estado 0.
    c.elimino_imagenes(c.Codigo);
    EXPECT_EQ(filas(QStringLiteral("select imagen, estado, operacion from TR600126 where codcrt=%1").arg(c.Codigo)),
              QStringList{"7|0|A"});
}

// Nothing of a deleted CRT stays behind: the next CRT, which takes its key
// again, starts without its long descriptions and image references.
TEST_P(Crt, ADeletedCrtLeavesNothingForTheNextOneWithItsKey)
{
    crt c(transporte());
    c.Numero = "BORRADO";
    for (int linea : {1, 2}) {
        crt_lin *l = c.add();
        l->linea = linea;
        l->setDescripcion(descripcion_larga());
        l->imagenes.AgregoImagen(40 + linea);
    }
    ASSERT_NO_THROW(c.salvo());
    const int cod = c.Codigo;
    // Deleting must remove the header, the lines, the description pieces and the image references.
    c.elimino(cod);
    for (const char *sql :
         {"select count(*) from TR600004 where codigo=%1", "select count(*) from TR600003 where numero=%1",
          "select count(*) from TR600127 where cod_crt=%1", "select count(*) from TR600126 where codcrt=%1"})
        EXPECT_EQ(entero(QString(sql).arg(cod)), 0) << sql;

    crt nuevo(transporte());
    nuevo.Numero = "NUEVO";
    nuevo.add()->linea = 1;
    ASSERT_NO_THROW(nuevo.salvo());
    // The new CRT must take the freed key, which is why anything left behind would show up in its
    // lookups.
    ASSERT_EQ(nuevo.Codigo, cod);
    EXPECT_EQ(nuevo.doy_imagen_por_secuencial(cod, 1), 0);
    EXPECT_EQ(nuevo.DoyDescLarga(cod, 2), QString());
}

TEST_P(Crt, ListsCarryTheirRowRecords)
{
    crt c(transporte());
    const int a = nuevo_crt(c, "L-1", 1, 10, 20, {"UNO", "DOS"});
    const int b = nuevo_crt(c, "L-2", 1, 30, 40);
    nuevo_crt(c, "M-3", 2, 30, 40);
    orv::FilasLista lista = c.cargo_lista_por_empresa("L-", 1, 0, false);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(orv::titulos(lista), (QStringList{"L-2", "L-1"})); // newest first
    EXPECT_EQ(lista[1].textos.size(), 3);                        // number, sender and addressee
    // Each row's data is an id_en_lista that carries the CRT's code, its sender and its addressee.
    const auto id = lista[1].dato.value<id_en_lista>();
    EXPECT_EQ(id.codigo, static_cast<quint32>(a));
    EXPECT_EQ(id.cod_remitente, 10u);
    EXPECT_EQ(id.cod_destinatario, 20u);
    EXPECT_EQ(c.cargo_lista_por_empresa(QString(), 0, 1, false).size(), 1);

    lista = c.cargo_lista_descripciones(a);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].textos, (QStringList{"2", "DOS"}));
    const auto linea = lista[1].dato.value<id_en_lista>();
    EXPECT_EQ(linea.codigo, static_cast<quint32>(a));
    EXPECT_EQ(linea.linea, 2u);
    // The description list carries the line number and its balance flag, 1 because no MIC has
    // taken from it.
    EXPECT_EQ(linea.saldo, 1);
    EXPECT_NE(b, a);
}

TEST_P(Crt, CombosOfTheCompanysCrts)
{
    crt c(transporte());
    // C-2 is saved with no lines at all; the combos list it, sorted by number.
    nuevo_crt(c, "C-2", 1, 0, 0, {});
    const int conLinea = nuevo_crt(c, "C-1", 1);
    nuevo_crt(c, "D-1", 2);
    EXPECT_EQ(c.cargo_combo(1).textos(), (QStringList{"C-1", "C-2"}));
    EXPECT_EQ(c.cargo_combo(0).textos(), (QStringList{"C-1", "C-2", "D-1"}));
    // Only a CRT with a line still to go on a MIC, with its code.
    const orv::ListaCombo conSaldo = c.cargo_crts_con_saldo(1);
    // C-2 has no line left to go on a MIC, so only C-1 qualifies.
    EXPECT_EQ(conSaldo.textos(), QStringList{"C-1"});
    EXPECT_EQ(conSaldo.codigo_de("C-1").toInt(), conLinea);
    // Once the balance of C-1's line is cleared, no CRT of the company qualifies.
    exec(transporte(), QStringLiteral("update TR600003 set saldo = 0 where numero = %1").arg(conLinea));
    EXPECT_TRUE(c.cargo_crts_con_saldo(1).items.isEmpty());
}

TEST_P(Crt, TheNumberSearchTakesWildcardsAndBackslashesAsTyped)
{
    crt c(transporte());
    // UY12 is saved last, so it comes first in the newest-first list.
    for (const char *numero : {"UY\\12", "UY%12", "UY_12", "UYA12", "UY!12", "UY12"})
        nuevo_crt(c, numero, 1);
    const struct {
        const char *tecleado;
        QStringList crts;
    } casos[] = {
        {"\\", {"UY\\12"}}, {"%", {"UY%12"}},  {"_", {"UY_12"}},
        {"!", {"UY!12"}},   {"Y!", {"UY!12"}}, {"12", {"UY12", "UY!12", "UYA12", "UY_12", "UY%12", "UY\\12"}},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tecleado);
        EXPECT_EQ(orv::titulos(c.cargo_lista_por_empresa(k.tecleado, 1, 0, false)), k.crts);
    }
}

// A number typed in lower case finds it on every engine.
TEST_P(Crt, TheNumberSearchIgnoresCase)
{
    crt c(transporte());
    nuevo_crt(c, "UYab12", 1);
    nuevo_crt(c, "AR34", 1);
    // Lower, upper and mixed case, whole or partial, must all find the same CRT.
    for (const char *tecleado : {"uyab", "UYAB12", "yAb1"}) {
        SCOPED_TRACE(tecleado);
        EXPECT_EQ(orv::titulos(c.cargo_lista_por_empresa(tecleado, 1, 0, false)), QStringList{"UYab12"});
    }
}

// Each TEST_P above runs once per database engine the suite is given; engine() tells inside a test
// which one is running.
ORV_DB_TEST_SUITE(Crt);

} // namespace
