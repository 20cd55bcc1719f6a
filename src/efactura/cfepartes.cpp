// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/cfepartes.h"

#include "efactura/cfexml.h"
#include "efactura/firmadorcfe.h"
#include "efactura/numeroscfe.h"
#include "efactura/tipos_doc_dgi.h"

#include "common/utilidades.h"

#include <QStringList>

using cfe::abro;
using cfe::cierro;
using cfe::formateo_monto;
using cfe::hoja;
using cfe::valor_xml;

namespace {

// The tax authority's lengths of the free texts written here; codes and
// document numbers are escaped but never cut.
constexpr int kCodigo = 0, kNombreMdte = 150, kGlosa = 100, kRazonRef = 90;

// The addenda's cleaning, its line breaks, tabs and other controls kept as
// blanks between the words, then whatever XML cannot carry dropped; nothing
// more is escaped.
QString limpio_adenda(const QString &texto)
{
    // Characters are appended one by one to a fresh string, so anything the filter below rejects
    // simply disappears and never leaves a gap.
    QString res;
    // Line breaks and other controls first become single blanks, so words on separate lines stay
    // apart. The filter then keeps only characters from the blank upward, without U+FFFE, U+FFFF
    // or any surrogate. A character outside the basic plane is therefore dropped whole, because
    // both halves of its pair are surrogates.
    for (QChar c : limpio_texto_xml(cfe::saltos_a_blancos(texto), 0))
        if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF && !c.isSurrogate())
            res += c;
    // A line break at either end has become a blank, and trimming removes it.
    return res.trimmed();
}

} // namespace

// ---------------------------------------------------------------- fiscal complement

QString Complementos_Fiscales::Xml_Complemento_Fiscal(const FirmadorCFE *Signer, const QString &NSL,
                                                      const QString &NSR) const
{
    // An empty collection writes nothing at all, not an empty Compl_Fiscal element.
    if (vacia())
        return QString();
    QStringList l;
    l << abro(NSL, QStringLiteral("Compl_Fiscal"));
    for (const auto &c : *this) {
        l << abro(NSL, QStringLiteral("Compl_Fiscal_Data"));
        // kCodigo is 0, so valor_xml escapes the code but never cuts it. NombreMdte, by contrast,
        // is cut to 150 characters before it is escaped.
        l << hoja(NSL, NSR, QStringLiteral("RUCEmisor"), valor_xml(c.RUCEmisor, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("TipoDocMdte"), QString::number(c.TipoDocMdte));
        l << hoja(NSL, NSR, QStringLiteral("Pais"), valor_xml(c.Pais, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("DocMdte"), valor_xml(c.DocMdte, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("NombreMdte"), valor_xml(c.NombreMdte, kNombreMdte));
        l << cierro(NSR, QStringLiteral("Compl_Fiscal_Data"));
    }
    l << cierro(NSR, QStringLiteral("Compl_Fiscal"));
    // The joined fragment ends with "\r\n", and that line break is part of what gets encrypted.
    QString texto = cfe::junto_lineas(l);
    // The fragment is encrypted only when Enc is set, a signer is given and that signer has an
    // Encrypt_Complemento. In any other case the plain fragment is returned.
    if (Enc && Signer && Signer->Encrypt_Complemento)
        texto = Signer->Encrypt_Complemento(texto);
    return texto;
}

// ---------------------------------------------------------------- retentions

Dinero RetencPercepciones::Monto_Retenido() const
{
    Dinero s;
    // Only ValRetPerc is summed; Tasa and MntSujetoaRet do not enter the total.
    for (const auto &r : *this)
        s += r.ValRetPerc;
    return s;
}

QString RetencPercepciones::Xml_Retenciones(const QString &NSL, const QString &NSR) const
{
    QStringList l;
    // Every item is written, with no cap on how many. An empty collection gives an empty string.
    for (const auto &r : *this) {
        l << abro(NSL, QStringLiteral("RetencPercep"));
        l << hoja(NSL, NSR, QStringLiteral("CodRet"), valor_xml(r.CodRet, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("Tasa"), formateo_monto(r.Tasa));
        l << hoja(NSL, NSR, QStringLiteral("MntSujetoaRet"), formateo_monto(r.MntSujetoaRet));
        l << hoja(NSL, NSR, QStringLiteral("ValRetPerc"), formateo_monto(r.ValRetPerc));
        l << cierro(NSR, QStringLiteral("RetencPercep"));
    }
    return cfe::junto_lineas(l);
}

// Codes are matched as exact text, so "A" and "A " become two separate totals. For example, calls
// with ("A",10), ("B",5) and ("A",3) leave A at 13 and B at 5, in that order.
void RetencPercepcionesTotal::agrego(const QString &CodRet, const Dinero &valor)
{
    for (auto &r : *this)
        if (r.CodRet == CodRet) {
            r.ValRetPerc += valor;
            return;
        }
    // A code seen for the first time gets a new entry at the end. This keeps the entries in the
    // order the codes first appeared.
    RetencPercepTotal *nuevo = add();
    nuevo->CodRet = CodRet;
    nuevo->ValRetPerc = valor;
}

namespace {
// Both writers of the totals share this loop and differ only in how the value is padded.
QString retenciones_totales(const RetencPercepcionesTotal &col, const QString &NSL, const QString &NSR, bool alineado)
{
    QStringList l;
    for (const auto &r : col) {
        QString valor = formateo_monto(r.ValRetPerc);
        // Blanks are added in front until the value is 15 characters wide; a 7-character amount
        // gets 8 blanks. A value longer than 15 characters is kept whole.
        if (alineado)
            valor = valor.rightJustified(15, QLatin1Char(' '));
        l << abro(NSL, QStringLiteral("RetencPercep"));
        l << hoja(NSL, NSR, QStringLiteral("CodRet"), valor_xml(r.CodRet, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("ValRetPerc"), valor);
        l << cierro(NSR, QStringLiteral("RetencPercep"));
    }
    return cfe::junto_lineas(l);
}
} // namespace

QString RetencPercepcionesTotal::Xml_Retenciones(const QString &NSL, const QString &NSR) const
{
    return retenciones_totales(*this, NSL, NSR, false);
}

QString RetencPercepcionesTotal::Xml_Retenciones_Totales(const QString &NSL, const QString &NSR) const
{
    return retenciones_totales(*this, NSL, NSR, true);
}

// ---------------------------------------------------------------- global discounts and surcharges

QString DescuentosRecargos::xml(const QString &NSL, const QString &NSR) const
{
    QStringList l;
    // NroLinDR numbers the items from 1 in the collection's order. Unlike payment means and
    // references, every item is written.
    int n = 0;
    for (const auto &d : *this) {
        l << abro(NSL, QStringLiteral("DRG_Item"));
        l << hoja(NSL, NSR, QStringLiteral("NroLinDR"), QString::number(++n));
        l << hoja(NSL, NSR, QStringLiteral("TpoMovDR"), valor_xml(d.TipoDescRec, kCodigo));
        l << hoja(NSL, NSR, QStringLiteral("TpoDR"), QString::number(d.tipo));
        l << hoja(NSL, NSR, QStringLiteral("GlosaDR"), valor_xml(d.Glosa, kGlosa));
        l << hoja(NSL, NSR, QStringLiteral("ValorDR"), formateo_monto(d.montoValor));
        l << hoja(NSL, NSR, QStringLiteral("IndFactDR"), QString::number(d.IndicadorFacturacion));
        l << cierro(NSR, QStringLiteral("DRG_Item"));
    }
    return cfe::junto_lineas(l);
}

// ---------------------------------------------------------------- payment means

QString MediosDePago::xml(const QString &NSL, const QString &NSR) const
{
    QStringList l;
    // n starts at 1 so it can serve as NroLinMP, while the item is read at n - 1. Items past the
    // fortieth are not written.
    for (int n = 1; n <= qMin(Count(), 40); ++n) {
        const MedioDePago *m = get_item(n - 1);
        l << abro(NSL, QStringLiteral("MedioPago"));
        l << hoja(NSL, NSR, QStringLiteral("NroLinMP"), QString::number(n));
        l << hoja(NSL, NSR, QStringLiteral("CodMP"), QString::number(m->CodigoMedioPago));
        l << hoja(NSL, NSR, QStringLiteral("GlosaMP"), valor_xml(m->Glosa, kGlosa));
        l << hoja(NSL, NSR, QStringLiteral("OrdenMP"), QString::number(m->Orden));
        l << hoja(NSL, NSR, QStringLiteral("ValorPago"), formateo_monto(m->Valor));
        l << cierro(NSR, QStringLiteral("MedioPago"));
    }
    return cfe::junto_lineas(l);
}

// ---------------------------------------------------------------- references

bool EReferencias::esta_referencia(int Numero, const QString &tipo) const
{
    // The series is not compared here, so the same type and number in any series counts as a
    // match.
    for (const auto &r : *this)
        if (r.Numero == Numero && r.TipoDoc == tipo)
            return true;
    return false;
}

bool EReferencias::esta_referencia(int Numero, const QString &tipo, const QString &serie) const
{
    // An empty or all-blank series counts as "A" on both sides. So a stored " " matches a
    // requested "A", but "B" does not match "".
    const auto de_serie = [](const QString &s) {
        const QString t = s.trimmed();
        return t.isEmpty() ? QStringLiteral("A") : t;
    };
    for (const auto &r : *this)
        if (r.Numero == Numero && r.TipoDoc == tipo && de_serie(r.Serie) == de_serie(serie))
            return true;
    return false;
}

// Only the number is compared here, whatever the document's type or series.
bool EReferencias::esta_referencia(int Numero) const
{
    for (const auto &r : *this)
        if (r.Numero == Numero)
            return true;
    return false;
}

QString EReferencias::Doy_Texto_impresion(Tipos_Doc_DGI &tipos) const
{
    QStringList partes;
    for (const auto &r : *this) {
        // A global reference prints its reason text as stored. Any other reference prints as
        // "<type name> A 123", with the series untrimmed, so an empty series leaves two blanks
        // between the name and the number.
        if (r.Ref_Global)
            partes << r.texto;
        else
            partes << tipos.doy_Nombre(r.TipoDoc) + QLatin1Char(' ') + r.Serie + QLatin1Char(' ') +
                          QString::number(r.Numero);
    }
    return partes.join(QStringLiteral(" - "));
}

QString EReferencias::xml(const QString &NSL, const QString &NSR) const
{
    QStringList l;
    // The loop stops at kMaximo items, as the payment means stop at 40.
    for (int n = 1; n <= qMin(Count(), kMaximo); ++n) {
        const Referencia *r = get_item(n - 1);
        l << abro(NSL, QStringLiteral("Referencia"));
        l << hoja(NSL, NSR, QStringLiteral("NroLinRef"), QString::number(n));
        // A global reference writes IndGlobal and RazonRef, the reason cut to 90 characters, and
        // no type, series or number. A non-global reference never writes RazonRef.
        if (r->Ref_Global) {
            l << hoja(NSL, NSR, QStringLiteral("IndGlobal"), QStringLiteral("1"));
            l << hoja(NSL, NSR, QStringLiteral("RazonRef"), valor_xml(r->texto, kRazonRef));
        } else {
            l << hoja(NSL, NSR, QStringLiteral("TpoDocRef"), valor_xml(r->TipoDoc, kCodigo));
            l << hoja(NSL, NSR, QStringLiteral("Serie"), valor_xml(r->Serie, kCodigo));
            l << hoja(NSL, NSR, QStringLiteral("NroCFERef"), QString::number(r->Numero));
        }
        l << cierro(NSR, QStringLiteral("Referencia"));
    }
    return cfe::junto_lineas(l);
}

// ---------------------------------------------------------------- addenda

QString Adenda::get_Text(bool ajustarAdenda) const
{
    QString res;
    bool primera = true;
    for (const auto &linea : *this) {
        // The separator goes before every line except the first. When not adjusting, it is a bare
        // "\r" rather than "\r\n".
        if (!primera)
            res += ajustarAdenda ? QStringLiteral(" ") : QStringLiteral("\r");
        res += linea.Texto;
        primera = false;
    }
    if (ajustarAdenda) {
        // Trimming happens before blank runs are folded, so blank lines at either end leave
        // nothing behind.
        res = quito_blancos_dobles(res.trimmed());
    }
    return res;
}

void Adenda::add_adenda(const QString &texto)
{
    // Any earlier lines are discarded, and the whole text becomes a single line. Its line breaks
    // survive in get_Text without adjustment, but turn into blanks in xml.
    Clear();
    add()->Texto = texto;
}

QString Adenda::xml(const QString &NSL, const QString &NSR) const
{
    if (vacia())
        return QString();
    // The pieces are concatenated directly rather than through junto_lineas, so no "\r\n" is
    // placed between elements.
    QString res = abro(NSL, QStringLiteral("Adenda"));
    for (const auto &linea : *this)
        res += hoja(NSL, NSR, QStringLiteral("Texto"), limpio_adenda(linea.Texto));
    res += cierro(NSR, QStringLiteral("Adenda"));
    // Every remaining tab, carriage return and line feed is removed, which keeps the Adenda
    // element on a single line.
    return cfe::quito_saltos(res.trimmed());
}
