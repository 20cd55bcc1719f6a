// SPDX-License-Identifier: LicenseRef-Orvelina
// Spreadsheets: the lists and cell sets written as .xlsx and read back with
// openpyxl, every cell's type, value and format checked.
#include "comun.h"

#include "common/error.h"
#include "common/settings.h"
#include "common/tformatsettings.h"
#include "export/planillalistado.h"
#include "export/tceldas.h"
#include "numerosconcoma.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Esperada {
    const char *ref;
    const char *tipo; // n number, s text, d date, f formula; "" nothing stored
    QJsonValue valor = QJsonValue();
    const char *formato = "General";
};

QJsonObject celdas_de(const QJsonArray &hojas, int hoja = 0)
{
    return hojas.at(hoja).toObject().value("celdas").toObject();
}

void compruebo(const QJsonObject &celdas, const QList<Esperada> &esperadas)
{
    for (const Esperada &e : esperadas) {
        SCOPED_TRACE(e.ref);
        const QJsonObject c = celdas.value(e.ref).toObject();
        if (QLatin1String(e.tipo).isEmpty()) {
            EXPECT_TRUE(c.isEmpty() || c.value("valor").isNull()) << "cell holds a value";
            continue;
        }
        const auto texto = [](const QJsonValue &v) {
            return v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 17);
        };
        EXPECT_EQ((c.value("tipo").toString() + " | " + texto(c.value("valor")) + " | " + c.value("formato").toString())
                      .toStdString(),
                  (QString(e.tipo) + " | " + texto(e.valor) + " | " + e.formato).toStdString());
    }
}

// A text of a one-column list and the cell it must become.
struct TextoYCelda {
    const char *texto;
    Esperada celda;
};

// A list of one "Total" column holding those texts, written by exporto (the
// file it makes); each cell checked.
template <class Exporto>
void compruebo_columna(const QList<TextoYCelda> &casos, Exporto exporto)
{
    orv::Listado l;
    l.agrego_columna("Total");
    QList<Esperada> esperadas;
    for (const TextoYCelda &c : casos) {
        l.agrego_fila({c.texto});
        esperadas << c.celda;
    }
    compruebo(celdas_de(leo_xlsx(exporto(l))), esperadas);
}

void estilo_cabecera(const QJsonObject &c)
{
    EXPECT_TRUE(c.value("negrita").toBool());
    EXPECT_EQ(c.value("color").toString(), "000080");
    EXPECT_EQ(c.value("fondo").toString(), "C0C0C0");
}

class PlanillaTest : public SalidaTest {};

// The documents folder of the clerk's home, and the file the desktop was
// asked to open.
TEST_F(PlanillaTest, ListaConTituloYCabeceras)
{
    const QString ruta =
        ExportoListaAPlanilla(listado_de_prueba(), {"Cliente: todos", "Moneda: U$S"}, "Deudores & <cía>");
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(casa.path()).filePath("Documents"));
    EXPECT_TRUE(ruta.endsWith(".xlsx"));
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0].toLocalFile(), ruta);

    const QJsonObject celdas = celdas_de(leo_xlsx(ruta));
    compruebo(celdas, {
                          {"A1", "s", "Deudores & <cía>"},
                          {"A2", ""},
                          {"A3", "s", "Cliente: todos"},
                          {"A4", "s", "Moneda: U$S"},
                          {"A5", ""},
                          {"A6", "s", "Fecha"},
                          {"D6", "s", "Código"},
                          // 05/11/2024, the day first, as a date
                          {"A7", "d", "2024-11-05", "dd/mm/yyyy"},
                          {"B7", "s", "A & B <SA>"},
                          {"C7", "n", 1234.5, "#,##0.00"},
                          {"D7", "s", "12345678901234567890", "@"},
                          {"E7", "n", 3},
                          {"A8", "d", "2023-12-31", "dd/mm/yyyy"},
                          {"B8", "s", "Peña \"Ñandú\" 'sur'"},
                          {"C8", "n", -20, "0.00"},
                          {"D8", "s", "00123", "@"},
                          {"E8", "n", 0.5, "0.00"},
                          // the blank row stays blank
                          {"A9", ""},
                          {"C9", ""},
                          {"B10", "s", "<b>negrita</b>"},
                          {"C10", "n", 10.5, "0.00"},
                          {"D10", "s", "2147483648", "@"},
                          {"E10", "n", -1000, "#,##0"},
                          {"B11", "s", "TOTAL"},
                          {"C11", "n", 1225, "#,##0.00"},
                      });
    EXPECT_TRUE(celdas.value("A1").toObject().value("negrita").toBool());
    EXPECT_TRUE(celdas.value("A3").toObject().value("negrita").toBool());
    for (const char *ref : {"A6", "B6", "C6", "D6", "E6"}) {
        SCOPED_TRACE(ref);
        estilo_cabecera(celdas.value(ref).toObject());
    }
    EXPECT_FALSE(celdas.value("B7").toObject().value("negrita").toBool());
}

TEST_F(PlanillaTest, ListaSinCabecerasEmpiezaEnLaCuartaFila)
{
    orv::Listado l;
    l.agrego_columna("Numero");
    l.agrego_fila({"1"});
    const QJsonObject celdas = celdas_de(leo_xlsx(ExportoListaAPlanilla(l, {}, "Titulo")));
    compruebo(celdas, {{"A1", "s", "Titulo"}, {"A2", ""}, {"A3", ""}, {"A4", "s", "Numero"}, {"A5", "n", 1}});
}

// The plain list: headers in the first row; a whole number above
// 2147483647 is a number without decimals, but one of 20 digits stays text
// (a spreadsheet number keeps 15), and leading zeros are kept.
TEST_F(PlanillaTest, ListaSimple)
{
    const QJsonObject celdas = celdas_de(leo_xlsx(ExportoListaSimpleAPlanilla(listado_de_prueba())));
    for (const char *ref : {"A1", "B1", "C1", "D1", "E1"}) {
        SCOPED_TRACE(ref);
        estilo_cabecera(celdas.value(ref).toObject());
    }
    compruebo(celdas, {
                          {"A2", "d", "2024-11-05", "dd/mm/yyyy"},
                          {"B2", "s", "A & B <SA>"},
                          {"C2", "n", 1234.5, "#,##0.00"},
                          {"D2", "s", "12345678901234567890", "@"},
                          {"D3", "s", "00123", "@"},
                          {"E3", "n", 0.5, "0.00"},
                          {"D5", "n", 2147483648.0, "0"},
                          {"E5", "n", -1000, "#,##0"},
                          {"C6", "n", 1225, "#,##0.00"},
                      });
    EXPECT_FALSE(celdas.value("B2").toObject().value("negrita").toBool());
}

// In the plain list an amount above 2147483647 keeps its cents on view: the
// format without decimals is for whole numbers (long codes) alone.
TEST_F(PlanillaTest, ListaSimpleLosImportesGrandesConSusDecimales)
{
    compruebo_columna(
        {
            {"2147483648", {"A2", "n", 2147483648.0, "0"}},
            {"3,000,000,000", {"A3", "n", 3000000000.0, "0"}},
            {"2,500,000,000.75", {"A4", "n", 2500000000.75, "#,##0.00"}},
            {"3000000000.5", {"A5", "n", 3000000000.5, "0.0"}},
            {"2147483647.99", {"A6", "n", 2147483647.99, "0.00"}},
        },
        [](const orv::Listado &l) { return ExportoListaSimpleAPlanilla(l); });
}

// In the list with its title a long whole number is a code kept as text, but
// an amount above 2147483647, shown with its cents or its thousands, is a
// number like the smaller amounts of its column.
TEST_F(PlanillaTest, ListaConTituloLosImportesGrandesSonNumeros)
{
    compruebo_columna(
        {
            {"2147483648", {"A5", "s", "2147483648", "@"}},
            {"3,000,000,000", {"A6", "n", 3000000000.0, "#,##0"}},
            {"2,500,000,000.75", {"A7", "n", 2500000000.75, "#,##0.00"}},
            {"3000000000.5", {"A8", "n", 3000000000.5, "0.0"}},
            {"2147483647.99", {"A9", "n", 2147483647.99, "0.00"}},
            {"100.25", {"A10", "n", 100.25, "0.00"}},
        },
        [](const orv::Listado &l) { return ExportoListaAPlanilla(l, {}, "Titulo"); });
}

// The lists show their dates day first whatever the desktop's order, so on
// a desktop whose dates go month first the 5th of November is still that
// day (not the 11th of May), and the 31st of December still a date.
TEST_F(PlanillaTest, LasFechasDeLaListaVanDiaPrimeroEnCualquierEscritorio)
{
    const TFormatSettings antes = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("M/d/yy");
    const QJsonObject simple = celdas_de(leo_xlsx(ExportoListaSimpleAPlanilla(listado_de_prueba())));
    compruebo(simple, {{"A2", "d", "2024-11-05", "dd/mm/yyyy"}, {"A3", "d", "2023-12-31", "dd/mm/yyyy"}});
    const QJsonObject titulada = celdas_de(leo_xlsx(ExportoListaAPlanilla(listado_de_prueba(), {}, "Titulo")));
    compruebo(titulada, {{"A5", "d", "2024-11-05", "dd/mm/yyyy"}, {"A6", "d", "2023-12-31", "dd/mm/yyyy"}});
    FormatSettings() = antes;
}

// A desktop whose dates go year first: the days 1 to 9 of a month, which
// the lists write with a leading zero, are dates like the others and not
// codes kept as text.
TEST_F(PlanillaTest, LasFechasConCeroDelanteSonFechasEnCualquierEscritorio)
{
    const TFormatSettings antes = FormatSettings();
    const struct {
        const char *formato;
        QChar separador;
    } escritorios[] = {{"yyyy-MM-dd", u'-'}, {"yyyy/MM/dd", u'/'}, {"dd.MM.yy", u'.'}};
    for (const auto &e : escritorios) {
        SCOPED_TRACE(e.formato);
        FormatSettings().ShortDateFormat = QString::fromLatin1(e.formato);
        FormatSettings().DateSeparator = e.separador;
        const QJsonObject titulada = celdas_de(leo_xlsx(ExportoListaAPlanilla(listado_de_prueba(), {}, "Titulo")));
        compruebo(titulada, {{"A5", "d", "2024-11-05", "dd/mm/yyyy"},
                             {"A6", "d", "2023-12-31", "dd/mm/yyyy"},
                             {"A8", "d", "2024-02-01", "dd/mm/yyyy"},
                             {"D6", "s", "00123", "@"}});
    }
    FormatSettings() = antes;
}

// A workstation whose locale writes a decimal comma (es_UY) still gives a
// workbook whose amounts are numbers with their decimals, and column widths
// the spreadsheet reads.
TEST_F(PlanillaTest, LosImportesVanEnterosConLaComaDecimalDelEscritorio)
{
    NumerosConComa coma;
    if (!coma.activo())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const QJsonObject simple = celdas_de(leo_xlsx(ExportoListaSimpleAPlanilla(listado_de_prueba())));
    compruebo(simple, {
                          {"C2", "n", 1234.5, "#,##0.00"},
                          {"E3", "n", 0.5, "0.00"},
                          {"C5", "n", 10.5, "0.00"},
                          {"C6", "n", 1225, "#,##0.00"},
                      });
    TCeldas celdas;
    TCelda &c = celdas.CeldaXColumnaFila(0, 0);
    c.Contenido = QStringLiteral("0.25");
    c.AnchoColumna = 12.5;
    c.AltoFila = 15.75;
    const QJsonArray hojas = leo_xlsx(celdas.MuestroPlanilla());
    compruebo(celdas_de(hojas), {{"A1", "n", 0.25, "0.00"}});
    const double ancho = hojas[0].toObject().value("anchos").toObject().value("A").toDouble();
    EXPECT_GE(ancho, 12.5);
    EXPECT_LT(ancho, 13.5);
    EXPECT_EQ(hojas[0].toObject().value("altos").toObject().value("1").toDouble(), 15.75);
}

// Cells placed one by one: formulas through the formula call, texts kept as
// written (an equals sign included), the formats "@" and "dd/mm/aaaa",
// colours, sizes, borders, widths and heights.
TEST_F(PlanillaTest, CeldasConFormato)
{
    TCeldas celdas;
    auto pongo = [&](int col, int fila, const QString &texto, const QString &formato = QString()) -> TCelda & {
        TCelda &c = celdas.CeldaXColumnaFila(col, fila);
        c.Contenido = texto;
        c.formato = formato;
        return c;
    };
    pongo(0, 0, "10");
    pongo(0, 1, "20.5");
    celdas.CeldaXColumnaFila(0, 2).Formula = "=SUM(A1:A2)";
    pongo(0, 3, "=SUM(A1:A2)");
    pongo(1, 0, "05/11/2024", "dd/mm/aaaa");
    pongo(1, 1, "25/13/2024", "dd/mm/aaaa");
    pongo(1, 2, "00123", "@");
    pongo(1, 3, "1234.5", "#,##0.000");
    TCelda &estilo = pongo(2, 0, "Encabezado");
    estilo.Color = clSilver;
    estilo.TextoColor = clNavy;
    estilo.TextoNegrita = true;
    estilo.TextoTamano = 14;
    estilo.TodosLosBordes();
    estilo.AnchoColumna = 30;
    estilo.AltoFila = 25;
    TCelda &arriba = pongo(2, 1, "solo arriba");
    arriba.BordeArriba = true;
    arriba.BordeColor = 0x0000FF; // red, as the platform writes it
    pongo(2, 2,
          "sí\tcon\x01"
          "control");
    // Two cells at one place: the first is the one found, the last written wins.
    celdas.Add().Contenido = "primera";
    celdas.Add().Contenido = "segunda";
    EXPECT_EQ(celdas.get_celdaXColumnaFila(0, 0)->Contenido, "10");
    EXPECT_EQ(celdas.get_celdaXColumnaFila(5, 5), nullptr);

    const QString ruta = celdas.GuardoPlanillaEnCarpeta(casa.path(), "celdas");
    EXPECT_EQ(ruta, QDir(casa.path()).filePath("celdas.xlsx"));
    EXPECT_TRUE(abiertos.isEmpty());
    const QJsonArray hojas = leo_xlsx(ruta);
    ASSERT_EQ(hojas.size(), 1);
    EXPECT_EQ(hojas[0].toObject().value("hoja").toString(), "Hoja1");
    const QJsonObject c = celdas_de(hojas);
    compruebo(c, {
                     {"A1", "s", "segunda"},
                     {"A2", "n", 20.5, "0.0"},
                     {"A3", "f", "=SUM(A1:A2)"},
                     {"A4", "s", "=SUM(A1:A2)"},
                     {"B1", "d", "2024-11-05", "dd/mm/yyyy"},
                     {"B2", "s", "25/13/2024"},
                     {"B3", "s", "00123", "@"},
                     {"B4", "n", 1234.5, "#,##0.000"},
                     {"C1", "s", "Encabezado"},
                 });
    const QJsonObject e = c.value("C1").toObject();
    estilo_cabecera(e);
    EXPECT_EQ(e.value("tamano").toDouble(), 14);
    EXPECT_EQ(e.value("bordes").toObject(),
              (QJsonObject{{"top", "thin"}, {"bottom", "thin"}, {"left", "thin"}, {"right", "thin"}}));
    EXPECT_EQ(c.value("C2").toObject().value("bordes").toObject(), (QJsonObject{{"top", "thin"}}));
    // A control character is stored in the escaped form spreadsheet programs
    // read back as the character (openpyxl leaves it escaped).
    EXPECT_EQ(c.value("C3").toObject().value("valor").toString().toStdString(), "sí\tcon_x0001_control");
    EXPECT_GE(hojas[0].toObject().value("anchos").toObject().value("C").toDouble(), 30);
    EXPECT_EQ(hojas[0].toObject().value("altos").toObject().value("1").toDouble(), 25);
}

// A list loaded as it is (the clients' listing): a whole number of twelve
// digits or more, such as a RUT, is a number shown with every digit (the
// General format of a spreadsheet shows it as 2.11235E+11); shorter ones
// and numbers with decimals or separators keep their own look. Past the 15
// digits a spreadsheet number holds, it is text.
TEST_F(PlanillaTest, LosNumerosLargosSeVenConTodosSusDigitos)
{
    orv::Listado l;
    l.agrego_columna("Numero de Doc.");
    const QStringList textos{"211234560018", "100000000000", "-211234560018", "123456789012345",
                             "12345678",     "99999999999",  "12345678901.5", "211,234,560,018",
                             "1234567890123456"};
    for (const QString &t : textos)
        l.agrego_fila({t});
    TCeldas celdas;
    celdas.CargoXListView(l);
    compruebo(celdas_de(leo_xlsx(celdas.GuardoPlanillaEnCarpeta(casa.path(), "clientes"))),
              {
                  {"A2", "n", 211234560018.0, "0"},
                  {"A3", "n", 100000000000.0, "0"},
                  {"A4", "n", -211234560018.0, "0"},
                  {"A5", "n", 123456789012345.0, "0"},
                  {"A6", "n", 12345678},
                  {"A7", "n", 99999999999.0},
                  {"A8", "n", 12345678901.5, "0.0"},
                  {"A9", "n", 211234560018.0, "#,##0"},
                  // a sixteenth digit the spreadsheet would turn into 0
                  {"A10", "s", "1234567890123456", "@"},
              });
}

TEST(Celdas, ColorEnHexadecimal)
{
    EXPECT_EQ(TCelda::Color2Hex(clNavy), "000080");
    EXPECT_EQ(TCelda::Color2Hex(0x0000FF), "FF0000");
    EXPECT_EQ(TCelda::Color2Hex(clSilver), "C0C0C0");
}

TEST(Celdas, FormatoPorColumnaDejaLaCabecera)
{
    TempRegistry registro;
    TCeldas celdas;
    celdas.CargoXListViewEx(listado_de_prueba(), 0, 0);
    celdas.formatoPorColumna(3, "@");
    EXPECT_EQ(celdas.CeldaXColumnaFila(3, 0).formato, "");
    EXPECT_EQ(celdas.CeldaXColumnaFila(3, 1).formato, "@");
    EXPECT_EQ(celdas.CeldaXColumnaFila(2, 1).formato, "");
    // Shifted: headers at row 2 from column 1.
    TCeldas otra;
    otra.CargoXListViewEx(listado_de_prueba(), 2, 1);
    EXPECT_EQ(otra.CeldaXColumnaFila(1, 2).Contenido, "Fecha");
    EXPECT_EQ(otra.CeldaXColumnaFila(2, 3).Contenido, "A & B <SA>");
}

// Which program: the CFG setting, else "tipo_planilla", else (a number
// that names none) the desktop's program with Tipo as it was.
TEST(Celdas, EleccionDelPrograma)
{
    struct Caso {
        const char *cfg;
        int registro; // -1: not stored
        int tipo;
    };
    const Caso casos[] = {{"", -1, 0}, {"", 1, 1}, {"", 7, 0}, {"1", 0, 1}, {"0", 1, 0}, {"x", 1, 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cfg) + "/" + std::to_string(c.registro));
        TempRegistry registro;
        if (*c.cfg)
            grabo_cfg("PLANILLA", "TIPO", c.cfg);
        if (c.registro >= 0)
            grabo_reg_entero("tipo_planilla", c.registro);
        EXPECT_EQ(TCeldas().Tipo, c.tipo);
    }
    EXPECT_EQ(TCeldas::ProgramasPlanilla(), (QStringList{"0=Microsoft Excel", "1=OpenOffice"}));
}

TEST_F(PlanillaTest, TipoSinProgramaNoMuestraNada)
{
    TCeldas celdas;
    celdas.Tipo = 2;
    celdas.CeldaXColumnaFila(0, 0).Contenido = "x";
    EXPECT_EQ(celdas.MuestroPlanilla(), "");
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(QDir(casa.path()).exists("Documents") && !QDir(casa.path() + "/Documents").isEmpty());
}

// Two in a row get two files; a file nothing opens is a failure the clerk
// hears of; a folder that cannot be written is too.
TEST_F(PlanillaTest, FallasYNombresNuevos)
{
    TCeldas celdas;
    celdas.CeldaXColumnaFila(0, 0).Contenido = "x";
    const QString a = celdas.MuestroPlanilla();
    const QString b = celdas.MuestroPlanilla();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
    abre = false;
    EXPECT_THROW(celdas.MuestroPlanilla(), EOrvError);
    EXPECT_THROW(celdas.GuardoPlanillaEnCarpeta(casa.path() + "/no/existe", "x"), EOrvError);
    // An empty set still makes a workbook.
    TCeldas vacia;
    EXPECT_EQ(leo_xlsx(vacia.GuardoPlanillaEnCarpeta(casa.path(), "vacia")).size(), 1);

    // A workbook that fails half-way (a cell beyond the last column) leaves
    // the file of that name as it was, and shows nothing new.
    const QString ruta = celdas.GuardoPlanillaEnCarpeta(casa.path(), "vacia");
    QFile antes(ruta);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray contenido = antes.readAll();
    antes.close();
    TCeldas mala;
    mala.CeldaXColumnaFila(0, 0).Contenido = "y";
    mala.CeldaXColumnaFila(20000, 0).Contenido = "z";
    EXPECT_THROW(mala.GuardoPlanillaEnCarpeta(casa.path(), "vacia"), EOrvError);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    EXPECT_EQ(antes.readAll(), contenido);
    abre = true;
    const qsizetype planillas = QDir(carpeta_planillas()).entryList(QDir::Files).size();
    EXPECT_THROW(mala.MuestroPlanilla(), EOrvError);
    EXPECT_EQ(QDir(carpeta_planillas()).entryList(QDir::Files).size(), planillas);
}

} // namespace
