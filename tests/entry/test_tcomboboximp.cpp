// SPDX-License-Identifier: LicenseRef-Orvelina
// The coded combo box: filtering as the clerk types, the completed part
// selected, every entry kept apart from the visible list.
#include "formularios.h"

#include "entry/tcomboboximp.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture with three coded entries added out of alphabetical order, shown and focused so that
// QTest key events reach the combo.
class ComboImpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.AddItem(QStringLiteral("Beta"), 3);
        c.AddItem(QStringLiteral("ACME"), 1);
        c.AddItem(QStringLiteral("Acme Sur"), 2);
        c.show();
        c.setFocus();
    }
    // Clears first so that each case types from empty; keyClicks sends one key at a time, so the
    // filter runs after every character.
    void escribo(const QString &t)
    {
        c.lineEdit()->clear();
        QTest::keyClicks(&c, t);
    }
    // The completed part past what was typed: after "bet" the text becomes "Beta" and "a" is
    // selected.
    QString elegido() const { return c.lineEdit()->selectedText(); }

    TComboBoxImp c;
};

TEST_F(ComboImpTest, TypingFiltersTheListAndCompletesTheOnlyOneLeft)
{
    EXPECT_EQ(items(&c, true), (QStringList{"ACME|1", "Acme Sur|2", "Beta|3"}));
    EXPECT_EQ(c.currentIndex(), -1);

    // "me" keeps both entries that contain it, so there is no code and no completion; "sur" is not
    // a prefix of "Acme Sur", yet the only one left fills the text with nothing selected.
    const struct {
        const char *tecleo;
        QStringList visibles;
        int codigo;
        const char *texto, *seleccion;
    } casos[] = {
        {"me", {"ACME", "Acme Sur"}, -1, "me", ""},     {"bet", {"Beta"}, 3, "Beta", "a"},
        {"sur", {"Acme Sur"}, 2, "Acme Sur", ""},       {"x", {}, -1, "x", ""},
        {"", {"ACME", "Acme Sur", "Beta"}, -1, "", ""},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tecleo);
        // The empty case clears the text and then sends Backspace, so a key event brings back the
        // full list.
        if (*k.tecleo) {
            escribo(QLatin1String(k.tecleo));
        } else {
            c.lineEdit()->clear();
            QTest::keyClick(&c, Qt::Key_Backspace);
        }
        EXPECT_EQ(items(&c), k.visibles);
        EXPECT_EQ(c.GetCodigo(), k.codigo);
        EXPECT_EQ(c.lineEdit()->text(), QLatin1String(k.texto));
        EXPECT_EQ(elegido(), QLatin1String(k.seleccion));
        // The cursor is only checked where the combo did not complete a single remaining entry.
        if (k.visibles.size() != 1) {
            EXPECT_EQ(c.lineEdit()->cursorPosition(), c.lineEdit()->text().size());
        }
    }
}

TEST_F(ComboImpTest, ChoosingTheOnlyOneLeftRaisesTheChangeAndTheDownArrowKeepsTheFilter)
{
    QSignalSpy cambio(&c, &QComboBox::currentIndexChanged);
    escribo(QStringLiteral("bet"));
    // Each key that leaves Beta alone chooses it again.
    EXPECT_EQ(cambio.count(), 3);
    // Index 0 is Beta's row in the filtered list, not its row among all three entries.
    EXPECT_EQ(cambio.last().at(0).toInt(), 0);
    escribo(QStringLiteral("me"));
    // Down must neither restore the hidden entries nor overwrite the typed "me" held in texto and
    // texto_anterior.
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(items(&c), (QStringList{"ACME", "Acme Sur"}));
    EXPECT_EQ(c.texto, QStringLiteral("me"));
    EXPECT_EQ(c.texto_anterior, QStringLiteral("me"));
}

TEST_F(ComboImpTest, CodesCopiesAndTheDropDownList)
{
    TComboBoxImp otro;
    escribo(QStringLiteral("sur"));
    otro.AddData(c); // every entry, not only the one visible
    EXPECT_EQ(items(&otro, true), (QStringList{"ACME|1", "Acme Sur|2", "Beta|3"}));
    EXPECT_EQ(otro.Datos.Count(), 3);
    // Copying chooses no entry, so there is still no code.
    EXPECT_EQ(otro.GetCodigo(), -1);
    otro.AddItem(QStringLiteral("Sin codigo"));
    otro.setCurrentIndex(otro.findText(QStringLiteral("Sin codigo")));
    // A current entry added without a code reports 0, not -1.
    EXPECT_EQ(otro.GetCodigo(), 0);
    otro.AddStrings({{QStringLiteral("Zeta"), 26}, {QStringLiteral("Alfa"), 7}});
    EXPECT_EQ(items(&otro).first(), QStringLiteral("ACME"));
    // Zeta last shows the added pair is sorted in, not appended in the order given.
    EXPECT_EQ(items(&otro).last(), QStringLiteral("Zeta"));

    // As a drop-down list nothing filters.
    otro.SetSmart(false);
    EXPECT_FALSE(otro.isEditable());
    otro.show();
    // Not editable, "z" only selects Zeta; all six entries stay.
    QTest::keyClicks(&otro, QStringLiteral("z"));
    EXPECT_EQ(otro.count(), 6);
    EXPECT_EQ(otro.currentText(), QStringLiteral("Zeta"));

    otro.Clear();
    EXPECT_EQ(otro.count(), 0);
    EXPECT_EQ(otro.Datos.Count(), 0);
    EXPECT_EQ(otro.GetCodigo(), -1);
}

} // namespace
