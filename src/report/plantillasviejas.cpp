// SPDX-License-Identifier: LicenseRef-Orvelina
// The print layouts of the program this one replaces (TR000024 pages,
// TR000021 fields in millimetres, TR000017 fixed text lines) turned into
// stored templates.
#include "report/plantillaimpresion.h"

#include "data/sentencias.h"
#include "masterdata/empresas.h"

#include <QSet>

using namespace sql;

namespace te_impresion {

namespace {

// Report units per millimetre.
constexpr double kUnidadesPorMm = 3.779;

struct Pagina {
    QString empresa;
    int pais = 0;
    QString tipo;
    double ancho = 0, alto = 0, izquierdo = 0, derecho = 0, superior = 0, inferior = 0;
};

struct CampoViejo {
    QString tipo;
    int numero = 0;
    QString campo;
    double x = 0, y = 0, alto = 0, ancho = 0;
    QString fuente;
};

QString conjunto_de_datos(const QString &tipo)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("CRT"))
        return QStringLiteral("XMLCabezalCRT");
    if (t == QLatin1String("MIC"))
        return QStringLiteral("XMLCabezalMIC");
    if (t == QLatin1String("MICCRT"))
        return QStringLiteral("XMLMicCrt");
    return QString();
}

bool es_numero(const QString &campo, int *n = nullptr)
{
    bool ok = false;
    const int v = campo.toInt(&ok);
    if (n)
        *n = v;
    return ok;
}

// The data field of a layout field: "Pie"; a number n gives "CAMPOn-0";
// otherwise the last character gives the part after the hyphen ("A": "0",
// "B": "0B", any other itself). A name another field of the layout already
// has is not given twice: the letter or the number as written tells them
// apart ("12" and "12A" become CAMPO12-0 and CAMPO12-A).
QString campo_de_datos(const QString &campo, QSet<QString> &usados)
{
    if (campo == QLatin1String("Pie"))
        return campo;
    int n = 0;
    QString nombre;
    QString alternativo;
    if (es_numero(campo, &n)) {
        nombre = QStringLiteral("CAMPO%1-0").arg(n);
        alternativo = QStringLiteral("CAMPO%1-0").arg(campo);
    } else {
        const QChar ultimo = campo.isEmpty() ? QChar() : campo.back();
        const QString resto = campo.left(campo.size() - 1);
        const QString sufijo = ultimo == QLatin1Char('A')   ? QStringLiteral("0")
                               : ultimo == QLatin1Char('B') ? QStringLiteral("0B")
                                                            : QString(ultimo);
        nombre = QStringLiteral("CAMPO") + resto + QLatin1Char('-') + sufijo;
        alternativo = QStringLiteral("CAMPO") + resto + QLatin1Char('-') + ultimo;
    }
    if (usados.contains(nombre))
        nombre = alternativo;
    usados.insert(nombre);
    return nombre;
}

} // namespace

void PlantillaImpresion::ImportoViejas()
{
    TImpQuery q(consTerr.Database);
    empresas companias(consTerr.Database, 0);
    QList<Pagina> paginas;
    if (abro(q, {"select * from TR000024 order by empresa, pais, tipo"}))
        for (; !q.Eof(); q.Next())
            paginas.append({q.FieldByName("empresa").AsString(), q.FieldByName("pais").AsInteger(),
                            q.FieldByName("tipo").AsString(), q.FieldByName("ancho").AsFloat(),
                            q.FieldByName("alto").AsFloat(), q.FieldByName("mizquierdo").AsFloat(),
                            q.FieldByName("mderecho").AsFloat(), q.FieldByName("msuperior").AsFloat(),
                            q.FieldByName("minferior").AsFloat()});
    q.Close();

    for (const Pagina &p : paginas) {
        inicializo();
        Nombre = p.empresa + QLatin1Char('-') + p.tipo + QLatin1Char('-') + QString::number(p.pais);
        Pais = p.pais;
        Tipo = p.tipo;
        Empresa = companias.doy_codigo(p.empresa);
        TamanoPapel = 9;
        Ancho = p.ancho;
        Alto = p.alto;
        MargenIZQ = p.izquierdo;
        MargenDER = p.derecho;
        MargenARR = p.superior;
        MargenABA = p.inferior;

        QList<CampoViejo> campos;
        if (abro(q, {"select * from TR000021", "where empresa = " + q.StrQuoted(p.empresa), "and pais = " + num(Pais),
                     "and tipo = " + q.StrQuoted(Tipo), "order by numero"}))
            for (; !q.Eof(); q.Next())
                campos.append({q.FieldByName("tipo").AsString(), q.FieldByName("numero").AsInteger(),
                               q.FieldByName("campo").AsString().trimmed(), q.FieldByName("X").AsFloat(),
                               q.FieldByName("Y").AsFloat(), q.FieldByName("alto").AsFloat(),
                               q.FieldByName("ancho").AsFloat(), q.FieldByName("fuente").AsString()});
        q.Close();

        const QString S = conjunto_de_datos(Tipo);
        QList<QStringList> textos;
        for (const CampoViejo &f : campos) {
            QStringList lineas;
            if (abro(q, {"select valor from TR000017", "where empresa = " + q.StrQuoted(p.empresa),
                         "and tipo = " + q.StrQuoted(f.tipo), "and nro_campo = " + num(f.numero),
                         "and pais = " + num(Pais), "and valor <> " + q.StrQuoted(QString()), "order by orden"}))
                for (; !q.Eof(); q.Next())
                    lineas << q.FieldByName("valor").AsString();
            q.Close();
            textos << lineas;
        }
        // A field without text lines shows data: numbers and "Pie" name
        // theirs first, fields with a letter give way.
        QSet<QString> usados;
        QStringList datos(campos.size());
        for (const bool primero : {true, false})
            for (int i = 0; i < campos.size(); ++i) {
                const QString &campo = campos.at(i).campo;
                const bool propio = campo == QLatin1String("Pie") || es_numero(campo);
                // A field without a name names no data: it stays empty.
                if (textos.at(i).isEmpty() && !campo.isEmpty() && propio == primero)
                    datos[i] = campo_de_datos(campo, usados);
            }
        for (int i = 0; i < campos.size(); ++i) {
            const CampoViejo &f = campos.at(i);
            Campo *c = Campos.add();
            c->TipoCampo = QStringLiteral("TfrxMemoView");
            c->Nombre = QStringLiteral("Memo") + f.campo;
            c->CTop = f.y * kUnidadesPorMm;
            c->CLeft = f.x * kUnidadesPorMm;
            c->Height = f.alto * kUnidadesPorMm;
            c->Width = f.ancho * kUnidadesPorMm;
            c->FontCharset = 1;
            c->FontHeight = -11;
            c->FontName = f.fuente;
            c->HAlign = QStringLiteral("haBlock");
            c->DataSetName = S;
            c->Texto = textos.at(i);
            c->DataField = datos.at(i);
            if (c->Texto.isEmpty() && !c->DataField.isEmpty())
                c->Texto << QLatin1Char('[') + S + QStringLiteral(". ") + c->DataField + QStringLiteral(" ]");
        }
        // A layout imported before (by an earlier run, or by one that stopped
        // at a later layout) replaces its own template: a new one would leave
        // the old one stored beside it, assigned to nothing.
        Codigo = doy_entero(q, {"select p.codigo from IMPTE001 p, IMPTE006 e", "where p.codigo = e.codigoplantilla",
                                "and e.empresa = " + num(Empresa), "and e.pais = " + num(Pais),
                                "and e.tipo = " + q.StrQuoted(Tipo), "and p.nombre = " + q.StrQuoted(Nombre)});
        // The old layouts printed their fixed texts: a new template prints
        // whole, one imported before keeps the flag it was given since;
        // never what the template last held in memory said.
        SoloDatos =
            Codigo > 0 && doy_entero(q, {"select solodatos from IMPTE006", "where codigoplantilla = " + num(Codigo),
                                         "and empresa = " + num(Empresa), "and pais = " + num(Pais),
                                         "and tipo = " + q.StrQuoted(Tipo)}) == 1;
        Salvo();
    }
}

} // namespace te_impresion
