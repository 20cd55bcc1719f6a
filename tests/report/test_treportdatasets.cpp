// SPDX-License-Identifier: LicenseRef-Orvelina
#include "report/treportdatasets.h"

#include "common/error.h"
#include "qtprinters.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::rep;

namespace {
QString valor(const TReportDataSet &d, int registro, const char *campo)
{
    return d.Records.at(size_t(registro))->GetValue(QLatin1String(campo));
}
} // namespace

TEST(TReportDataSet, RecordChoiceOfTheThreeAddDataForms)
{
    TReportDataSet d;
    d.AddData(QStringLiteral("A"), QStringLiteral("uno"));
    ASSERT_EQ(d.Records.size(), 1u);
    d.AddData(QStringLiteral("a"), QStringLiteral("otro")); // same field, same record, last wins
    EXPECT_EQ(valor(d, 0, "A"), QStringLiteral("otro"));
    EXPECT_EQ(d.Fields.size(), 1u);
    d.AddRecord();
    d.AddData(QStringLiteral("A"), QStringLiteral("dos"), 5); // beyond the end: one record more
    ASSERT_EQ(d.Records.size(), 3u);
    EXPECT_EQ(valor(d, 2, "A"), QStringLiteral("dos"));
    EXPECT_EQ(valor(d, 1, "A"), QString());
    d.AddData(QStringLiteral("A"), QStringLiteral("primero"), 1);
    EXPECT_EQ(valor(d, 0, "A"), QStringLiteral("primero"));

    // The number forms never append.
    EXPECT_THROW(d.AddData(QStringLiteral("N"), qint32(1), 4), EOrvError);
    EXPECT_THROW(d.AddData(QStringLiteral("R"), 1.5, 4), EOrvError);
    EXPECT_EQ(d.Records.size(), 3u);
    d.AddData(QStringLiteral("N"), qint32(-42), 2);
    EXPECT_EQ(valor(d, 1, "N"), QStringLiteral("-42"));

    TReportDataSet vacio;
    vacio.AddData(QStringLiteral("N"), qint32(7));
    EXPECT_EQ(vacio.Records.size(), 1u);
}

TEST(TReportDataSet, RealValuesFollowTheFieldsPattern)
{
    TReportDataSet d;
    d.AddField(QStringLiteral("GENERAL"));
    const struct {
        double v;
        const char *general, *importe;
    } casos[] = {
        {1500, "1500", "1,500.00"},
        {1234.5, "1234.5", "1,234.50"},
        {-1234567.891, "-1234567.891", "-1,234,567.89"},
        {0.125, "0.125", "0.13"},
        {1.005, "1.005", "1.00"} /* the double is just below 1.005 */,
        {0, "0", "0.00"},
    };
    for (const auto &c : casos) {
        d.AddRecord();
        d.AddData(QStringLiteral("GENERAL"), c.v);
        d.AddData(QStringLiteral("IMPORTE"), c.v);
        EXPECT_EQ(d.Records.back()->GetValue(QStringLiteral("GENERAL")), QLatin1String(c.general)) << c.v;
        EXPECT_EQ(d.Records.back()->GetValue(QStringLiteral("IMPORTE")), QLatin1String(c.importe)) << c.v;
    }
    EXPECT_EQ(d.Get_Field(QStringLiteral("importe"))->Format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(d.Get_Field(QStringLiteral("importe"))->FieldType, ftString);
}

TEST(TReportDataSet, PacketConvertsByFieldTypeAndKeepsTheFormattedText)
{
    TReportDataSet d;
    d.DataSetName = QStringLiteral("SET");
    const struct {
        const char *campo;
        TFieldType tipo;
        const char *formato, *formatoIn, *entrada, *salida;
    } casos[] = {
        {"ENTERO", ftInteger, "000", "", "7", "007"},
        {"CORTO", ftSmallint, "", "", "12", "12"},
        {"REAL", ftFloat, "", "", "1234.5", "1,234.50"},
        {"CANT", ftFloat, "0.000", "", "1.25", "1.250"},
        {"MONEDA", ftCurrency, "", "", "no es numero", "no es numero"},
        {"FECHA", ftDate, "", "YYYYMMDD", "20240131", "31/01/2024"},
        {"FECHA2", ftDateTime, "yyyy-mm-dd", "", "05/02/2024", "2024-02-05"},
        {"MARCA", ftTimeStamp, "", "", "05/02/2024 13:04:09", "05/02/2024 13:04:09"},
        {"TEXTO", ftString, "", "", " tal cual ", " tal cual "},
    };
    d.AddRecord();
    for (const auto &c : casos) {
        TReportDataSetsField *f = d.AddField(QLatin1String(c.campo));
        f->FieldType = c.tipo;
        f->Format = QLatin1String(c.formato);
        f->FormatIN = QLatin1String(c.formatoIn);
        d.AddData(QLatin1String(c.campo), QLatin1String(c.entrada));
    }
    d.AddRecord(); // a record without values gives empty attributes
    d.BuildDataPacket(QString(), true);
    ASSERT_TRUE(d.FrDataSet);
    for (const auto &c : casos) {
        EXPECT_EQ(d.ClientDataSet.Value(0, QLatin1String(c.campo)), QLatin1String(c.salida)) << c.campo;
        EXPECT_EQ(d.Records[0]->Data.Get_DataFormatted(QLatin1String(c.campo)), QLatin1String(c.salida));
        EXPECT_EQ(d.ClientDataSet.Value(1, QLatin1String(c.campo)), QString());
    }
    EXPECT_EQ(d.Get_Field(QStringLiteral("REAL"))->Format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(d.Get_Field(QStringLiteral("FECHA"))->Format, QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(d.FFileName.isEmpty());
}

TEST(TReportDataSet, RowsetFileNameIsTheFileWritten)
{
    TReportDataSets sets;
    TReportDataSet *d = sets.AddReportDataSet(QStringLiteral("XMLPRUEBA"));
    d->AddData(QStringLiteral("A"), QStringLiteral("1"));
    QTemporaryDir dir;
    d->BuildDataPacket(dir.path() + QLatin1Char('/'), false);
    EXPECT_EQ(d->FFileName, dir.path() + QStringLiteral("/XMLPRUEBA.xml"));
    EXPECT_TRUE(QFile::exists(d->FFileName));
    d->BuildDataPacket(QString(), false); // temporary folder: a unique name
    EXPECT_TRUE(d->FFileName.endsWith(QStringLiteral(".vxml")));
    EXPECT_TRUE(QFile::exists(d->FFileName));
    QFile::remove(d->FFileName);
}

TEST(TReportDataSet, SetWithoutFieldsStaysUnbound)
{
    TReportDataSets sets;
    TReportDataSet *d = sets.AddReportDataSet(QStringLiteral("VACIO"));
    QTemporaryDir dir;
    d->BuildDataPacket(dir.path() + QLatin1Char('/'), false);
    EXPECT_TRUE(d->Data.contains("<FIELDS>\r\n</FIELDS>"));
    EXPECT_EQ(d->FrDataSet, nullptr);
    EXPECT_TRUE(d->FFileName.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/VACIO.xml")));
}

TEST(TReportDataSets, NamesMatchWithoutCaseAndMustBeIdentifiers)
{
    TReportDataSets sets;
    TReportDataSet *a = sets.AddReportDataSet(QStringLiteral("Cabezal"));
    EXPECT_EQ(sets.AddReportDataSet(QStringLiteral("CABEZAL")), a);
    EXPECT_EQ(sets.get_DataSetName(QStringLiteral("cabezal")), a);
    EXPECT_EQ(sets.get_DataSetName(QStringLiteral("otro")), nullptr);
    EXPECT_THROW(sets.AddReportDataSet(QStringLiteral("1malo")), EOrvError);
    EXPECT_EQ(sets.Count(), 1);
}

TEST(TReportDataSet, ListViewAndHtmlFilling)
{
    QStandardItemModel vista(2, 3);
    vista.setHorizontalHeaderLabels({QStringLiteral("Nro doc"), QStringLiteral("Fecha/Hora"), QStringLiteral("Total")});
    vista.setItem(0, 0, new QStandardItem(QStringLiteral("10")));
    vista.setItem(0, 2, new QStandardItem(QStringLiteral("5.00")));
    vista.setItem(1, 0, new QStandardItem(QStringLiteral("11")));
    TReportDataSet d;
    d.AddDataFromListView(&vista);
    ASSERT_EQ(d.Fields.size(), 3u);
    EXPECT_EQ(d.Fields[0]->Field, QStringLiteral("Nro_doc"));
    EXPECT_EQ(d.Fields[1]->Field, QStringLiteral("Fecha_Hora"));
    ASSERT_EQ(d.Records.size(), 2u);
    EXPECT_EQ(valor(d, 0, "TOTAL"), QStringLiteral("5.00"));

    d.BuildDataPacket(QString(), true);
    d.HtmlOriginal = QStringList{QStringLiteral("<td><#NRO_DOC></td><td><#total></td>")};
    d.FillHtml(QString(), QString());
    EXPECT_EQ(d.Html, QStringList({"<td>10</td><td>5.00</td>", "<td>11</td><td></td>"}));
    d.FillHtml(QStringLiteral("11"), QStringLiteral("Nro_doc"));
    EXPECT_EQ(d.Html, QStringList({"<td>11</td><td></td>"}));
}
