// SPDX-License-Identifier: LicenseRef-Orvelina
// Sending saved documents again as CFEs, found by type and number: the batch
// form sends a range of numbers, the main window's send command one. A
// number is looked for in every series the CAE ranges hold ("A" first), so
// a document of series "B" is found like one of "A"; each document found is
// loaded into its shared object and posted.
//
//     EnvioPorLote envio(docs);
//     for (int n = desde; n <= hasta; ++n)
//         envio.envio("F", tipoCfe, n);
//     ...envio.resultado() names what was sent, missing or refused...
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ENumeracion;
class Remito;
class credito;
class efactConfig;
class factura;

// The shared documents a send works on; a kind whose object is missing is
// never found.
struct DocumentosEnvio {
    factura *facturas = nullptr;   // "F" invoices and "D" debit notes
    credito *creditos = nullptr;   // "C"
    Remito *remitos = nullptr;     // "M"
    efactConfig *config = nullptr; // the CAE ranges and their series
    // The register, whose answers tell that a CFE went out already; without
    // it a document is posted whatever the environment.
    ENumeracion *numeracion = nullptr;
    // "G" withholding receipts: the key of a type, number and series (0
    // none), the load by key and the send (true when registered).
    std::function<int(const QString &tipo, int nro, const QString &serie)> claveResguardo;
    std::function<bool(int cod)> cargoResguardo;
    std::function<bool()> envioResguardo;
};

// The series the stored CAE ranges hold, "A" first and then by name, each once;
// "A" alone when there are no ranges.
QStringList series_cae(const efactConfig *config);

class EnvioPorLote {
public:
    explicit EnvioPorLote(const DocumentosEnvio &docs) : docs_(docs) {}

    // The keys of the documents of a register letter ("F", "D", "C", "M",
    // "G"), type and number, one per series that has one.
    QList<int> claves(const QString &letra, const QString &tipoCfe, int nro, const QStringList &series) const;
    // The key of the document of that series; 0 when none.
    int clave(const QString &letra, const QString &tipoCfe, int nro, const QString &serie) const;

    // Loads the document of that key into its shared object (cleared
    // first); false when there is none.
    bool cargo(const QString &letra, int cod);
    // Posts the loaded document; true when the service registered it.
    bool envio_cargado(const QString &letra);
    // Both; false when it does not load or did not go.
    bool envio_clave(const QString &letra, int cod) { return cargo(letra, cod) && envio_cargado(letra); }

    // Sends every document of that type and number (in every series); a
    // number without a document is noted as missing, a document that did
    // not go as refused (one whose send raised with why; it raises no
    // further). The number of documents found.
    int envio(const QString &letra, const QString &tipoCfe, int nro);

    struct Resultado {
        int enviados = 0;
        QList<int> faltan;      // numbers without a document
        QStringList rechazados; // "serie numero" of documents that did not go
    };
    const Resultado &resultado() const { return res_; }
    // "Proceso finalizado", then the missing numbers and the documents that
    // did not go, when there are any.
    QString informe() const;

private:
    // Raises when the loaded document's CFE was answered in the other
    // environment than the one it would be posted to now.
    void otro_ambiente(const QString &letra);

    DocumentosEnvio docs_;
    QStringList series_;
    Resultado res_;
};
