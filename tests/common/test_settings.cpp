// SPDX-License-Identifier: LicenseRef-Orvelina
#include "common/registro.h"
#include "common/settings.h"
#include "entornoajustes.h"
#include "scripteddialogs.h"
#include "registrosololectura.h"

#include <QFile>
#include <QMap>

namespace {

// The value as the store holds it; empty text and false when missing.
QString valor(const QString &clave, const QString &nombre, bool *existe = nullptr)
{
    TRegistro r;
    const bool abierta = r.OpenKeyReadOnly(clave);
    if (existe)
        *existe = abierta && r.ValueExists(nombre);
    return abierta ? r.ReadString(nombre) : QString();
}

QByteArray utf16(const QString &texto)
{
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
}

// Sections of an odbc.ini as unixODBC reads it (names lower-cased, values as
// written after the first "=").
QMap<QString, QMap<QString, QString>> leo_odbc(const QString &path)
{
    QMap<QString, QMap<QString, QString>> r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QString seccion;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = l.trimmed();
        if (t.startsWith(u'[')) {
            seccion = t.mid(1, t.size() - 2).toLower();
            r[seccion];
        } else if (t.contains(u'=')) {
            r[seccion][t.section(u'=', 0, 0).trimmed().toLower()] = t.section(u'=', 1).trimmed();
        }
    }
    return r;
}

} // namespace

class Settings : public EntornoAjustes {};

TEST_F(Settings, KeyPathsOfTheFamilies)
{
    EXPECT_EQ(doy_nombre_exe(), "orvelina");
    EXPECT_EQ(clave_programa(), "Software\\Vexmundal\\orvelina");
    EXPECT_EQ(clave_cfg("Debug"), "Software\\Vexmundal\\ORVELINA\\CFG\\Debug");
    EXPECT_EQ(clave_ini("orvelin.ini", "FACTURA"), "Software\\Vexmundal\\orvelin\\Ini\\FACTURA");
    EXPECT_EQ(clave_ini("/x/ADUANA.INI", "CONFIG"), "Software\\Vexmundal\\ADUANA\\Ini\\CONFIG");
    EXPECT_EQ(clave_ini("C:\\x\\VexmundalPrint.ini", "SCHEMA"), "Software\\Vexmundal\\VexmundalPrint\\Ini\\SCHEMA");
    EXPECT_EQ(clave_ini(QString(), "VXML"), "Software\\Vexmundal\\orvelina\\Ini\\VXML");
    EXPECT_EQ(clave_proxy(), "Software\\Vexmundal\\Proxy");
}

TEST_F(Settings, DefaultsOnAFreshWorkstation)
{
    EXPECT_EQ(leo_reg_texto("MailClient"), "");
    EXPECT_FALSE(leo_reg_bool("SilenceMail"));
    EXPECT_FALSE(leo_debug());
    EXPECT_TRUE(leo_usestream());
    // Without the program's key leo_reg_entero writes nothing...
    EXPECT_EQ(leo_reg_entero("LISTADOESTUDIO"), 0);
    EXPECT_FALSE(TRegistro::KeyExists(clave_programa()));
    // ...and doy_tipo_bd stores its default.
    EXPECT_EQ(doy_tipo_bd(), "FDC");
    EXPECT_EQ(valor(clave_programa(), "DBD"), "FDC");
    // With the key, a missing integer is left behind as 0.
    bool existe = false;
    EXPECT_EQ(leo_reg_entero("tipo_planilla"), 0);
    EXPECT_EQ(valor(clave_programa(), "tipo_planilla", &existe), "0");
    EXPECT_TRUE(existe);
    EXPECT_FALSE(leo_cfg_si("Debug", "Pdf"));
    EXPECT_EQ(leo_cfg("Debug", "PdfDestino"), "");
}

TEST_F(Settings, PerProgramValuesRoundTrip)
{
    grabo_reg_texto("MailClient", "Thunderbird");
    grabo_reg_entero("LISTADOESTUDIO", 1);
    grabo_reg_bool("SilenceMail", true);
    grabo_reg_texto("DBD", "ADO");
    EXPECT_EQ(leo_reg_texto("mailclient"), "Thunderbird");
    EXPECT_EQ(leo_reg_entero("ListadoEstudio"), 1);
    EXPECT_TRUE(leo_reg_bool("SILENCEMAIL"));
    EXPECT_EQ(doy_tipo_bd(), "ADO");
    grabo_reg_bool("SilenceMail", false);
    EXPECT_FALSE(leo_reg_bool("SilenceMail"));
    // A value that is not a number: the flag is off, the integer is reset.
    grabo_reg_texto("tipo_planilla", "x");
    EXPECT_EQ(leo_reg_entero("tipo_planilla"), 0);
    EXPECT_EQ(valor(clave_programa(), "tipo_planilla"), "0");
}

TEST_F(Settings, MakerFlags)
{
    struct Caso {
        const char *debug; // nullptr: value missing
        const char *usestream;
        bool leoDebug;
        bool leoUsestream;
    } casos[] = {
        {"1", "1", true, true},          {"0", "0", false, false},
        {"2", "2", false, false},        {"SI", "SI", false, true}, // unreadable USESTREAM counts as on
        {nullptr, nullptr, false, true},
    };
    for (const auto &c : casos) {
        TRegistro r;
        ASSERT_TRUE(r.OpenKey(clave_vexmundal(), true));
        r.DeleteValue("DEBUG");
        r.DeleteValue("USESTREAM");
        if (c.debug)
            r.WriteString("DEBUG", c.debug);
        if (c.usestream)
            r.WriteString("USESTREAM", c.usestream);
        r.CloseKey();
        EXPECT_EQ(leo_debug(), c.leoDebug) << (c.debug ? c.debug : "missing");
        EXPECT_EQ(leo_usestream(), c.leoUsestream) << (c.usestream ? c.usestream : "missing");
    }
}

TEST_F(Settings, CfgReadsTheRegistryThenTheProgramsIni)
{
    escribo(trabajo() + "/orvelina.ini", "[Debug]\r\nPdf=SI\r\nPdfDestino=/tmp/pdf\r\n"
                                         "[PLANILLA]\r\nTIPO=2\r\n");
    EXPECT_TRUE(leo_cfg_si("Debug", "Pdf"));
    EXPECT_EQ(leo_cfg("Debug", "PdfDestino"), "/tmp/pdf");
    EXPECT_EQ(leo_cfg("PLANILLA", "TIPO"), "2");

    grabo_cfg("PLANILLA", "TIPO", "3");
    EXPECT_EQ(leo_cfg("planilla", "tipo"), "3");
    // An empty registry value falls back to the file.
    grabo_cfg("Debug", "PdfDestino", "");
    EXPECT_EQ(leo_cfg("Debug", "PdfDestino"), "/tmp/pdf");
    // Once the section's key exists, the INI's "SI" no longer counts.
    EXPECT_FALSE(leo_cfg_si("Debug", "Pdf"));
    grabo_cfg("Debug", "Pdf", "1");
    EXPECT_TRUE(leo_cfg_si("Debug", "Pdf"));
    // The CFG key is the program's key in upper case: one key.
    EXPECT_EQ(valor(clave_programa() + "\\CFG\\PLANILLA", "TIPO"), "3");
}

TEST_F(Settings, IniCacheWinsOverTheFile)
{
    escribo(trabajo() + "/orvelin.ini", "[FACTURA]\r\nTAMANO=SI\r\n");
    EXPECT_EQ(leo_ini_registro("orvelin.ini", "FACTURA", "TAMANO"), "SI");
    escribo(trabajo() + "/orvelin.ini", "[FACTURA]\r\nTAMANO=NO\r\n");
    EXPECT_EQ(leo_ini_registro("orvelin.ini", "FACTURA", "TAMANO"), "SI");
    EXPECT_EQ(leo_archivo_ini("orvelin.ini", "FACTURA", "TAMANO"), "NO");
    // Emptying the cached value lets the file through again.
    grabo_ini_registro("orvelin.ini", "FACTURA", "TAMANO", "");
    EXPECT_EQ(leo_ini_registro("orvelin.ini", "FACTURA", "TAMANO"), "NO");
    EXPECT_EQ(valor("Software\\Vexmundal\\orvelin\\Ini\\FACTURA", "TAMANO"), "NO");

    // A key found nowhere leaves an empty value in the cache.
    bool existe = false;
    EXPECT_EQ(leo_ini_registro("orvelin.ini", "FACTURA", "ANCHO"), "");
    EXPECT_EQ(valor("Software\\Vexmundal\\orvelin\\Ini\\FACTURA", "ANCHO", &existe), "");
    EXPECT_TRUE(existe);
    // A value written to the cache is read back without a file.
    grabo_ini_registro("ADUANA.INI", "CONFIG", "USER", "sysdba");
    EXPECT_EQ(leo_ini_registro("aduana.ini", "CONFIG", "user"), "sysdba");
}

// The cache is no condition for the INI files: on a store the user may
// only read, the values of the files are read all the same (the page size,
// the export folder, the customs user), a cached one still first.
TEST_F(Settings, AStoreThatCannotBeWrittenStillReadsTheIniFiles)
{
    escribo(trabajo() + "/orvelin.ini", "[FACTURA]\r\nTAMANO=SI\r\nANCHO=21,5\r\n[EXPFAC]\r\nDIREXP=/srv/exp\r\n");
    grabo_ini_registro("orvelin.ini", "FACTURA", "ANCHO", "20");
    const RegistroSoloLectura soloLectura;
    ASSERT_TRUE(soloLectura.hecho());
    const struct {
        const char *seccion, *clave, *valor;
    } casos[] = {{"FACTURA", "TAMANO", "SI"},
                 {"EXPFAC", "DIREXP", "/srv/exp"},
                 {"FACTURA", "ANCHO", "20"},
                 {"FACTURA", "ALTO", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(leo_ini_registro("orvelin.ini", c.seccion, c.clave), QLatin1String(c.valor)) << c.clave;
}

TEST_F(Settings, IniFilesAreFoundInTheWorkingThenTheSystemFolder)
{
    escribo(sistema() + "/ORVELIN.INI", "[CONFIGURACION]\r\nPAIS=ARGENTINA\r\n");
    escribo(sistema() + "/Aduana.ini", "[CONFIG]\r\nPASS=clave\r\n");
    // The system folder's file, whatever case its name has.
    EXPECT_EQ(busco_archivo_ini("orvelin.ini"), sistema() + "/ORVELIN.INI");
    EXPECT_EQ(leo_archivo_ini("orvelin.ini", "CONFIGURACION", "PAIS"), "ARGENTINA");
    EXPECT_EQ(leo_archivo_ini("ADUANA.INI", "CONFIG", "PASS"), "clave");
    // A path whose file is missing falls back to the system folder's.
    EXPECT_EQ(leo_archivo_ini(trabajo() + "/orvelin.ini", "CONFIGURACION", "PAIS"), "ARGENTINA");
    // The working folder's file wins.
    escribo(trabajo() + "/Orvelin.ini", "[CONFIGURACION]\r\nPAIS=URUGUAY\r\n");
    EXPECT_EQ(leo_archivo_ini("orvelin.ini", "CONFIGURACION", "PAIS"), "URUGUAY");
    EXPECT_EQ(leo_archivo_ini(sistema() + "/orvelin.ini", "CONFIGURACION", "PAIS"), "ARGENTINA");
    // The program's own INI, named after the executable.
    escribo(sistema() + "/orvelina.ini", "[VXML]\r\nDIRECTORY=/srv/vxml\r\n");
    EXPECT_EQ(leo_ini(QString(), "VXML", "DIRECTORY"), "/srv/vxml");
    EXPECT_EQ(busco_archivo_ini("nada.ini"), "");
    EXPECT_EQ(leo_archivo_ini("nada.ini", "VXML", "DIRECTORY"), "");
}

TEST_F(Settings, IniScanner)
{
    struct Caso {
        const char *nombre;
        QByteArray contenido;
        const char *seccion;
        const char *clave;
        const char *registro; // leo_archivo_ini (key field trimmed)
        const char *ini;      // leo_ini (key field as it stands)
    } casos[] = {
        {"plain", "[FACTURA]\r\nTAMANO=SI\r\n", "FACTURA", "TAMANO", "SI", "SI"},
        {"key and section ignore case", "[factura]\nTamano=SI\n", "Factura", "TAMANO", "SI", "SI"},
        {"blanks around =", "[FACTURA]\r\nTAMANO = SI\r\n", "FACTURA", "TAMANO", "= SI", ""},
        // An indented key gives its value, not the end of its own name.
        {"indented key", "[FACTURA]\r\n  TAMANO=SI\r\n", "FACTURA", "TAMANO", "SI", ""},
        {"key after a tab", "[EXPFAC]\n\tDIREXP=/srv/exp\n", "EXPFAC", "DIREXP", "/srv/exp", ""},
        {"value kept as written", "[A]\nK= \"x y\" \n", "A", "K", " \"x y\" ", " \"x y\" "},
        {"header with a leading blank", "[A]x\n [FACTURA]\nTAMANO=SI\n", "FACTURA", "TAMANO", "", ""},
        {"header with a trailing blank", "[FACTURA] \nTAMANO=SI\n", "FACTURA", "TAMANO", "", ""},
        {"key before the header", "TAMANO=NO\n[FACTURA]\nTAMANO=SI\n", "FACTURA", "TAMANO", "SI", "SI"},
        {"first match wins", "[A]\nK=1\nK=2\n", "A", "K", "1", "1"},
        {"a later section's key", "[A]\nX=1\n[B]\nY=2\n", "A", "Y", "2", "2"},
        {"missing section", "[B]\nY=2\n", "A", "Y", "", ""},
        {"missing key", "[A]\nX=1\n", "A", "Y", "", ""},
        {"quoted key", "[A]\n\"K\"=v\n", "A", "K", "\"=v", "\"=v"},
        {"= inside quotes", "[A]\n\"K=1\"=v\n", "A", "K=1", "\"=v", "\"=v"},
        {"bar ends the key", "[A]\nK|x=v\n", "A", "K", "x=v", "x=v"},
        {"CR-only lines", "[A]\rK=v\r", "A", "K", "v", "v"},
        {"ANSI file",
         "[A]\nK=Pe\xf1"
         "a\n",
         "A", "K", "Peña", "Peña"},
        {"UTF-8 signature",
         "\xEF\xBB\xBF[A]\nK=Pe\xc3\xb1"
         "a\n",
         "A", "K", "Peña", "Peña"},
        {"UTF-16 signature", utf16("[A]\nK=Pe\u00f1a\n"), "A", "K", "Peña", "Peña"},
        // An editor on this desktop saves UTF-8 without a signature; a file
        // that is not UTF-8 as a whole is ANSI.
        {"UTF-8 without signature",
         "[CONTADOR]\nRUTA_EXPO=/home/contadur\xc3\xad"
         "a/Exportaci\xc3\xb3n \xe2\x82\xac\n",
         "CONTADOR", "RUTA_EXPO", "/home/contaduría/Exportación €", "/home/contaduría/Exportación €"},
        {"ANSI that starts like UTF-8",
         "[A]\nK=\xc3\x91"
         "and\xfa\n",
         "A", "K", "Ã‘andú", "Ã‘andú"},
    };
    for (const auto &c : casos) {
        escribo(trabajo() + "/prueba.ini", c.contenido);
        EXPECT_EQ(leo_archivo_ini("prueba.ini", c.seccion, c.clave), QString::fromUtf8(c.registro)) << c.nombre;
        EXPECT_EQ(leo_ini("prueba.ini", c.seccion, c.clave), QString::fromUtf8(c.ini)) << c.nombre;
    }
}

TEST_F(Settings, ProxyValuesAreSeeded)
{
    TProxyConfig p;
    ASSERT_TRUE(leo_proxy(p));
    EXPECT_FALSE(p.activo());
    TRegistro r;
    ASSERT_TRUE(r.OpenKeyReadOnly(clave_proxy()));
    EXPECT_EQ(r.GetValueNames().size(), 5);
    EXPECT_EQ(r.ReadString("PORT"), "0");
    r.CloseKey();

    ASSERT_TRUE(r.OpenKey(clave_proxy(), false));
    r.WriteString("host", "proxy.agencia.uy");
    r.WriteInteger("Port", 3128);
    r.WriteInteger("AUTENTICATION", 1);
    r.WriteString("USER", "u");
    r.CloseKey();
    ASSERT_TRUE(leo_proxy(p));
    EXPECT_TRUE(p.activo());
    EXPECT_EQ(p.host, "proxy.agencia.uy");
    EXPECT_EQ(p.port, 3128);
    EXPECT_EQ(p.autenticacion, 1);
    EXPECT_EQ(p.usuario, "u");
    EXPECT_EQ(p.clave, "");
}

TEST_F(Settings, VersionIsRecorded)
{
    const QString vieja = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.6.5.2");
    EXPECT_EQ(doy_version(1), "2");
    EXPECT_EQ(doy_version(2), "2.6");
    EXPECT_EQ(doy_version(4), "2.6.5.2");
    QCoreApplication::setApplicationVersion("1.0");
    EXPECT_EQ(doy_version(4), "1.0.0.0");
    EXPECT_TRUE(registro_version());
    const QString nombre = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(valor(clave_vexmundal() + "\\" + nombre, "Version"), "1.0.0.0");
    EXPECT_EQ(valor(clave_vexmundal() + "\\" + nombre, "Path"), QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(doy_version(4), "");
    QCoreApplication::setApplicationVersion(vieja);
}

TEST_F(Settings, DnaDataSourceIsWrittenToTheUsersOdbcIni)
{
    EXPECT_EQ(archivo_odbc_usuario(), odbcIni());
    escribo(odbcIni(), "[ODBC Data Sources]\nMIC=SQLite3\n\n[MIC]\nDriver=SQLite3\nDatabase=/x/mic.db\n\n"
                       "[dna]\nDriver=Viejo\nOtra=se queda\n");
    creo_dsn_dna();
    creo_dsn_dna(); // a second run changes nothing more
    const auto ini = leo_odbc(odbcIni());
    EXPECT_EQ(ini.size(), 3); // the section was found, not added again
    EXPECT_EQ(ini["mic"]["database"], "/x/mic.db");
    EXPECT_EQ(ini["odbc data sources"]["mic"], "SQLite3");
    EXPECT_EQ(ini["odbc data sources"]["dna"], "Microsoft Access Driver (*.mdb)");
    const auto dna = ini["dna"];
    EXPECT_EQ(dna["driver"], "Microsoft Access Driver (*.mdb)");
    EXPECT_EQ(dna["dbq"], trabajo() + "/dna.mdb");
    EXPECT_EQ(dna["driverid"], "25");
    EXPECT_EQ(dna["fil"], "MS Access;");
    EXPECT_EQ(dna["safetransactions"], "0");
    EXPECT_EQ(dna["uid"], "");
    EXPECT_EQ(dna["otra"], "se queda");
}

// A user's file may name a key of the source twice, or the source in two
// sections: every one of them is written, so the source read back is ours
// whichever of them a reader takes.
TEST_F(Settings, DnaDataSourceWrittenOverEveryRepeatedKeyAndSection)
{
    const struct {
        const char *nombre;
        const char *antes;
        const char *mic; // the driver of the other source, untouched
    } casos[] = {
        {"key twice", "[dna]\nDriver=Viejo\nDBQ=/viejo/dna.mdb\nDriver=PostgreSQL\nDBQ=/otro/dna.mdb\n", ""},
        {"section twice",
         "[DNA]\nDriver=Viejo\n\n[MIC]\nDriver=SQLite3\n\n[dna]\nDriver=PostgreSQL\nDBQ=/otro/dna.mdb\n", "SQLite3"},
        {"a note after the name", "[DNA]\nDriver=Viejo\n\n[ dna ] ; copia\nDriver=PostgreSQL\nDBQ=/otro/dna.mdb\n", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribo(odbcIni(), c.antes);
        creo_dsn_dna();
        QFile f(odbcIni());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray escrito = f.readAll();
        EXPECT_FALSE(escrito.contains("Viejo") || escrito.contains("PostgreSQL") || escrito.contains("/otro/"))
            << escrito.toStdString();
        const auto dna = leo_odbc(odbcIni())["dna"];
        EXPECT_EQ(dna["driver"], "Microsoft Access Driver (*.mdb)");
        EXPECT_EQ(dna["dbq"], trabajo() + "/dna.mdb");
        EXPECT_EQ(leo_odbc(odbcIni())["mic"]["driver"], c.mic);
    }
}

// Another source's path or description in another encoding than ours goes
// back byte for byte: read as UTF-8 it would come back broken.
TEST_F(Settings, DnaDataSourceKeepsTheOtherSourcesByteForByte)
{
    const QByteArray mic = "[MIC]\nDriver=SQLite3\nDescription=Facturaci\xF3n\nDatabase=/datos/jos\xE9/mic.sqlite\n";
    escribo(odbcIni(), mic);
    creo_dsn_dna();
    QFile f(odbcIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray escrito = f.readAll();
    EXPECT_TRUE(escrito.startsWith(mic + "\n[DNA]\n")) << escrito.toStdString();
    EXPECT_EQ(leo_odbc(odbcIni())["dna"]["dbq"], trabajo() + "/dna.mdb");
}

TEST_F(Settings, DnaDataSourceOnAFreshOdbcIni)
{
    escribo(trabajo() + "/DNA.MDB", "");
    creo_dsn_dna();
    const auto ini = leo_odbc(odbcIni());
    EXPECT_EQ(ini["dna"]["dbq"], trabajo() + "/DNA.MDB");
    // The list of data sources is only written when it exists.
    EXPECT_FALSE(ini.contains("odbc data sources"));
}
