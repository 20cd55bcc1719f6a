// SPDX-License-Identifier: LicenseRef-Orvelina
#include "data/timpquery.h"
#include "efactura/tplantillas.h"
#include "testdb.h"

namespace {

class TPlantillasTest : public DbTest {
protected:
    QVariant valor(const QString &sql) { return scalar(db(), sql); }
};

QByteArray texto_tplantillas(char c, int n) { return QByteArray(n, c); }

} // namespace

TEST_P(TPlantillasTest, StoresInSlicesAndReadsBackWithCrLf)
{
    TPlantillas p(db());
    // 3375 bytes give 4500 characters of base64: rows of 2000, 2000 and 500.
    TPlantilla *a = p.add();
    a->TipoDoc = QStringLiteral("111");
    a->Plantilla = texto_tplantillas('x', 3375);
    TPlantilla *b = p.add();
    b->TipoDoc = QStringLiteral("000");
    b->Plantilla = "<TfrxReport/>";
    // The progress goes through each template's rows.
    QList<int> avance;
    p.salvo([&avance](int porciento) { avance << porciento; });
    EXPECT_EQ(avance, (QList<int>{33, 66, 100, 100}));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DGI00016")).toInt(), 2);
    const int id = valor(QStringLiteral("select id from DGI00016 where tipodoc='111'")).toInt();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DGI00017 where id=%1").arg(id)).toInt(), 3);
    const QString ultima = QStringLiteral(" from DGI00017 where id=%1 and orden=3").arg(id);
    EXPECT_EQ(valor(QStringLiteral("select txt03") + ultima).toString().size(), 100);
    EXPECT_EQ(valor(QStringLiteral("select txt04") + ultima).toString(), QString());

    TPlantillas leidas(db());
    leidas.cargo();
    ASSERT_EQ(leidas.Count(), 2);
    EXPECT_EQ(leidas.get_por_TipoDoc(QStringLiteral("111"))->Plantilla, texto_tplantillas('x', 3375) + "\r\n");
    EXPECT_EQ(leidas.get_por_TipoDoc(QStringLiteral("101"))->Plantilla, QByteArray("<TfrxReport/>\r\n"));
}

TEST_P(TPlantillasTest, ChoiceByTypeWithDefaultAndShippedFallback)
{
    TPlantillas p(db());
    EXPECT_FALSE(plantilla_instalada(QStringLiteral("111")).isEmpty());
    // Nothing stored: the shipped template of the family.
    const struct {
        const char *tipo;
        const char *titulo;
    } familias[] = {{"101", "e-Ticket"}, {"111", "e-Factura"},   {"121", "e-Factura de Exportaci"},
                    {"181", "e-Remito"}, {"182", "e-Resguardo"}, {"000", "e-Factura"}};
    for (const auto &f : familias) {
        TPlantilla *t = p.get_por_TipoDoc(QLatin1String(f.tipo));
        ASSERT_TRUE(t) << f.tipo;
        EXPECT_TRUE(t->Plantilla.contains(QByteArray("<!-- ") + f.titulo)) << f.tipo;
    }
    TPlantilla *uno = p.add();
    uno->TipoDoc = QStringLiteral("111");
    uno->Plantilla = "primera";
    TPlantilla *dos = p.add();
    dos->TipoDoc = QStringLiteral("111");
    dos->Plantilla = "segunda";
    EXPECT_EQ(p.get_por_TipoDoc(QStringLiteral("111")), dos); // the later one
    EXPECT_TRUE(p.get_por_TipoDoc(QStringLiteral("101"))->Plantilla.contains("e-Ticket"));
    p.asigno_por_defecto("defecto");
    EXPECT_EQ(p.get_por_TipoDoc(QStringLiteral("101"))->Plantilla, QByteArray("defecto"));
    EXPECT_EQ(*p.get_plantilla(QStringLiteral("111")), QByteArray("segunda"));
    p.asigno_por_defecto("\r\n"); // an empty default does not block printing
    EXPECT_TRUE(p.get_por_TipoDoc(QStringLiteral("101"))->Plantilla.contains("e-Ticket"));
    // Nor does a type's own template left blank (its pieces lost): the
    // default prints the type.
    p.asigno_por_defecto("defecto");
    TPlantilla *blanca = p.add();
    blanca->TipoDoc = QStringLiteral("101");
    blanca->Plantilla = " \r\n";
    EXPECT_EQ(p.get_por_TipoDoc(QStringLiteral("101"))->Plantilla, QByteArray("defecto"));
}

TEST_P(TPlantillasTest, ImportReplacesTheStoreAndBadXmlChangesNothing)
{
    TPlantillas p(db());
    TPlantilla *v = p.add();
    v->TipoDoc = QStringLiteral("999");
    v->Plantilla = "vieja";
    p.salvo();
    EXPECT_FALSE(salvo_plantilla(p, QStringLiteral("esto no es xml <"), nullptr));
    EXPECT_EQ(p.Count(), 1);
    // Nested deeper than an answer is read: refused before the DOM is built.
    const QString hondo = QStringLiteral("<P>").repeated(300) + QStringLiteral("</P>").repeated(300);
    EXPECT_FALSE(salvo_plantilla(p, QStringLiteral("<Plantillas>") + hondo + QStringLiteral("</Plantillas>"), nullptr));
    EXPECT_EQ(p.Count(), 1);
    // XML that is no set of templates: none, the service's error answer, a
    // child without its type, a text that is not base64.
    for (
        const char *otra :
        {"<Plantillas/>", "<Respuesta><ErrorCode>1</ErrorCode><ErrorMessage>x</ErrorMessage></Respuesta>",
         "<Plantillas><P><FR3>QUJD</FR3></P></Plantillas>",
         "<Plantillas><P><TipoCFE>111</TipoCFE><FR3>PFRmcnhSZXBvcnQvPg==</FR3></P><P><TipoCFE>101</TipoCFE><FR3>#!</FR3></P>"
         "</Plantillas>"}) {
        EXPECT_FALSE(salvo_plantilla(p, QLatin1String(otra), nullptr)) << otra;
        EXPECT_EQ(p.Count(), 1);
        EXPECT_EQ(p.get_item(0)->TipoDoc, QStringLiteral("999"));
    }
    EXPECT_EQ(valor(QStringLiteral("select tipodoc from DGI00016")).toString(), QStringLiteral("999"));

    const QString xml = QStringLiteral("<Plantillas><P><TipoCFE>111</TipoCFE><FR3>%1</FR3></P>"
                                       "<P><TipoCFE> 000 </TipoCFE><FR3>%2</FR3></P></Plantillas>")
                            .arg(QString::fromLatin1(QByteArray("<TfrxReport Name=\"factura\"/>").toBase64()),
                                 QString::fromLatin1(QByteArray("<TfrxReport Name=\"defecto\"/>").toBase64()));
    ASSERT_TRUE(salvo_plantilla(p, xml, nullptr));
    p.cargo();
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.get_item(0)->TipoDoc, QStringLiteral("111"));
    // Imported with CR LF, stored so, and given another at the reload.
    EXPECT_EQ(p.get_item(0)->Plantilla, QByteArray("<TfrxReport Name=\"factura\"/>\r\n\r\n"));
    EXPECT_EQ(p.get_item(1)->TipoDoc, QStringLiteral("000"));
    EXPECT_EQ(p.get_item(1)->Plantilla, QByteArray("<TfrxReport Name=\"defecto\"/>\r\n\r\n"));

    // A store that fails keeps what is held as what is stored.
    exec(db(), QStringLiteral("drop table DGI00017"));
    const QString otra =
        QStringLiteral("<Plantillas><P><TipoCFE>101</TipoCFE><FR3>PFRmcnhSZXBvcnQvPg==</FR3></P></Plantillas>");
    EXPECT_ANY_THROW(salvo_plantilla(p, otra, nullptr));
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.get_item(0)->TipoDoc, QStringLiteral("111"));
    EXPECT_EQ(p.get_item(0)->Plantilla, QByteArray("<TfrxReport Name=\"factura\"/>\r\n\r\n"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DGI00016")).toInt(), 2);
}

// A template the reports cannot read would leave every CFE of its type
// without its PDF from then on: a set holding one is refused whole and the
// stored templates stay, as they stay for an answer that is no set at all.
TEST_P(TPlantillasTest, AnImportWithATemplateNoReportCanReadChangesNothing)
{
    TPlantillas p(db());
    TPlantilla *v = p.add();
    v->TipoDoc = QStringLiteral("111");
    v->Plantilla = "<TfrxReport Name=\"vieja\"/>";
    p.salvo();
    const QByteArray buena = plantilla_instalada(QStringLiteral("111"));
    ASSERT_FALSE(buena.isEmpty());
    const struct {
        const char *nombre;
        QByteArray plantilla;
    } malas[] = {
        {"cut short", buena.left(buena.size() / 2)},
        {"a web page", "<html><body>Pagina no encontrada</body></html>"},
        {"another program's file", QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")},
    };
    for (const auto &m : malas) {
        SCOPED_TRACE(m.nombre);
        const QString xml =
            QStringLiteral("<Plantillas><P><TipoCFE>000</TipoCFE><FR3>%1</FR3></P>"
                           "<P><TipoCFE>111</TipoCFE><FR3>%2</FR3></P></Plantillas>")
                .arg(QString::fromLatin1(buena.toBase64()), QString::fromLatin1(m.plantilla.toBase64()));
        EXPECT_FALSE(leo_plantillas_servicio(xml));
        EXPECT_FALSE(salvo_plantilla(p, xml, nullptr));
        ASSERT_EQ(p.Count(), 1);
        EXPECT_EQ(p.get_item(0)->Plantilla, QByteArray("<TfrxReport Name=\"vieja\"/>"));
        TPlantillas guardadas(db());
        guardadas.cargo();
        ASSERT_EQ(guardadas.Count(), 1);
        EXPECT_EQ(guardadas.get_item(0)->TipoDoc, QStringLiteral("111"));
        EXPECT_EQ(guardadas.get_item(0)->Plantilla, QByteArray("<TfrxReport Name=\"vieja\"/>\r\n"));
    }
    // The same set with a template the reports read is taken.
    const QString xml = QStringLiteral("<Plantillas><P><TipoCFE>000</TipoCFE><FR3>%1</FR3></P></Plantillas>")
                            .arg(QString::fromLatin1(buena.toBase64()));
    ASSERT_TRUE(salvo_plantilla(p, xml, nullptr));
    TPlantillas guardadas(db());
    guardadas.cargo();
    ASSERT_EQ(guardadas.Count(), 1);
    EXPECT_EQ(guardadas.get_item(0)->Plantilla, buena + "\r\n\r\n");
}

// MIME base64 may come in lines of 76 characters, and an indented XML answer
// puts blanks and line breaks around and inside the text: the templates are
// read whole all the same.
TEST_P(TPlantillasTest, AnImportWhoseBase64IsBrokenIntoLinesIsReadWhole)
{
    const QByteArray factura = QByteArray("<TfrxReport Version=\"4.3\">") + QByteArray(300, 'f') + "</TfrxReport>";
    const QByteArray defecto = QByteArray("<TfrxReport>") + QByteArray(90, 'd') + "</TfrxReport>";
    auto en_lineas = [](const QByteArray &b, const char *salto) {
        const QByteArray b64 = b.toBase64();
        QByteArray r;
        for (qsizetype i = 0; i < b64.size(); i += 76)
            r += b64.mid(i, 76) + salto;
        return QString::fromLatin1(r);
    };
    const QString xml = QStringLiteral("<Plantillas>\r\n  <P>\r\n    <TipoCFE>111</TipoCFE>\r\n    <FR3>%1</FR3>\r\n"
                                       "  </P>\r\n  <P><TipoCFE>000</TipoCFE><FR3>\n      %2</FR3></P>\r\n"
                                       "</Plantillas>")
                            .arg(en_lineas(factura, "\r\n"), en_lineas(defecto, "\n      "));
    TPlantillas p(db());
    ASSERT_TRUE(salvo_plantilla(p, xml, nullptr));
    TPlantillas leidas(db());
    leidas.cargo();
    ASSERT_EQ(leidas.Count(), 2);
    EXPECT_EQ(leidas.get_por_TipoDoc(QStringLiteral("111"))->Plantilla, factura + "\r\n\r\n");
    EXPECT_EQ(leidas.get_por_TipoDoc(QStringLiteral("101"))->Plantilla, defecto + "\r\n\r\n");
}

TEST_P(TPlantillasTest, OldDefaultTemplateMigratesOnceIntoAnEmptyStore)
{
    TImpQuery q(db());
    exec(db(), QStringLiteral("create table DGI00008 (orden integer, txt01 varchar(200), txt02 varchar(200), "
                              "txt03 varchar(200), txt04 varchar(200), txt05 varchar(200), txt06 varchar(200), "
                              "txt07 varchar(200), txt08 varchar(200), txt09 varchar(200), txt10 varchar(200))"));
    TPlantillas vacia(db());
    QByteArray defecto;
    migro_plantilla(vacia, q, defecto); // empty DGI00008: a "000" without text rows
    EXPECT_EQ(valor(QStringLiteral("select tipodoc from DGI00016")).toString(), QStringLiteral("000"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DGI00017")).toInt(), 0);

    exec(db(), QStringLiteral("delete from DGI00016"));
    const QString b64 = QString::fromLatin1(QByteArray("linea 1\nlinea 2").toBase64());
    exec(db(), QStringLiteral("insert into DGI00008 (orden, txt01) values (1, '%1')").arg(b64));
    TPlantillas p(db());
    p.cargo();
    defecto.clear();
    migro_plantilla(p, q, defecto);
    EXPECT_EQ(defecto, QByteArray("linea 1\r\nlinea 2\r\n"));
    TPlantillas leidas(db());
    leidas.cargo();
    ASSERT_EQ(leidas.Count(), 1);
    EXPECT_EQ(leidas.get_item(0)->Plantilla, QByteArray("linea 1\r\nlinea 2\r\n\r\n"));
    QByteArray otra = "ya cargada";
    migro_plantilla(p, q, otra); // the store is not empty: nothing happens
    EXPECT_EQ(otra, QByteArray("ya cargada"));
}

ORV_DB_TEST_SUITE(TPlantillasTest);
