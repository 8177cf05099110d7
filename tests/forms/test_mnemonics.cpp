// Every window's Alt+letter keys: no two controls a user can see together answer the same letter.
//
// Qt gives an Alt+letter to the first control it finds and merely cycles the focus between the others,
// so a clash silently makes a button or a field unreachable from the keyboard. The forms are read from
// their .ui files, together with the pieces a form puts into itself and the menus it builds in code.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// A small element tree of a .ui file; layouts, items and spacers stay as nodes and are walked through.
struct Node {
    QString tag;
    QXmlStreamAttributes attrs;
    QString text;
    std::vector<std::unique_ptr<Node>> children;

    QString attr(const char* name) const { return attrs.value(QLatin1String(name)).toString(); }
    const Node* child(const QString& tagName, const QString& nameAttr = {}) const
    {
        for (const auto& c : children) {
            if (c->tag == tagName && (nameAttr.isEmpty() || c->attr("name") == nameAttr))
                return c.get();
        }
        return nullptr;
    }
    // The string of <property name=...> or <attribute name=...>.
    QString stringOf(const QString& tagName, const QString& nameAttr) const
    {
        const Node* p = child(tagName, nameAttr);
        const Node* s = p ? p->child(QStringLiteral("string")) : nullptr;
        return s ? s->text : QString();
    }
};

std::unique_ptr<Node> parseUi(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    QXmlStreamReader xml(&f);
    auto root = std::make_unique<Node>();
    std::vector<Node*> stack{root.get()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            auto n = std::make_unique<Node>();
            n->tag = xml.name().toString();
            n->attrs = xml.attributes();
            Node* raw = n.get();
            stack.back()->children.push_back(std::move(n));
            stack.push_back(raw);
        } else if (xml.isEndElement()) {
            stack.pop_back();
        } else if (xml.isCharacters()) {
            stack.back()->text += xml.text();
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber());
        return {};
    }
    return root;
}

// The letter Qt binds to Alt for a caption: the character after the first single '&' ("&&" is a
// literal ampersand), upper-cased; a null QChar where the caption has none.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

// Which page of which paged container (tab widget, stack, tool box) a control sits on. Two controls
// on different pages of one container are never shown together, so they may share a letter.
using PagePath = QList<QPair<QString, int>>;

bool shownTogether(const PagePath& a, const PagePath& b)
{
    for (const auto& [container, page] : a) {
        for (const auto& [other, otherPage] : b) {
            if (container == other && page != otherPage)
                return false;
        }
    }
    return true;
}

struct Key {
    QString scope;  // "window", or the menu a menu entry is listed in
    QChar letter;
    QString text;
    QString control;
    PagePath pages;
};

struct Form {
    QString file;
    std::unique_ptr<Node> root;
    QHash<QString, QString> baseOf;  // custom widget -> the Qt class it extends
    QHash<QString, QString> actionText;
};

// A window built from several .ui files: a host and the pieces it puts into itself, each into a
// container (a widget or layout name in the host; empty for the host's own room).
struct Piece {
    const char* container;
    const char* file;
};
struct Assembly {
    const char* host;
    std::vector<Piece> pieces;
};

// The alkalinity form puts a titration page on each of its two tabs; each field-parameter form puts
// its own panels into the shared frame.
const Assembly kAssemblies[] = {
    {"modules/alkalinity_micro/Carrowby/alkformsrc.ui",
     {{"vlT1", "modules/alkalinity_micro/Carrowby/alktitrationpage.ui"},
      {"vlT2", "modules/alkalinity_micro/Carrowby/alktitrationpage.ui"}}},
    {"modules/field_parameters/shared/fieldparmframe.ui",
     {{"", "modules/field_parameters/Ketterel/qwdocalpanel.ui"}, {"", "modules/field_parameters/Ketterel/qwdosamplepanel.ui"}}},
    {"modules/field_parameters/shared/fieldparmframe.ui", {{"", "modules/field_parameters/Gildarn/qwturpanel.ui"}}},
    {"modules/field_parameters/shared/fieldparmframe.ui", {{"", "modules/field_parameters/Ambrith/qwphpanel.ui"}}},
    {"modules/field_parameters/shared/fieldparmframe.ui", {{"", "modules/field_parameters/Holvane/qwgenericformsrc.ui"}}},
};

class Collector {
public:
    explicit Collector(const Form& form) : m_form(form) {}

    QList<Key> keys;

    void walkForm(const PagePath& at, const QString& prefix)
    {
        m_prefix = prefix;
        if (const Node* ui = m_form.root->child(QStringLiteral("ui")))
            if (const Node* top = ui->child(QStringLiteral("widget")))
                walk(*top, at, QStringLiteral("window"));
    }

    // The page path of a named widget or layout, for putting a piece into it.
    static bool pathOf(const Node& n, const QString& name, PagePath at, PagePath* out)
    {
        if ((n.tag == QLatin1String("widget") || n.tag == QLatin1String("layout")) && n.attr("name") == name) {
            *out = at;
            return true;
        }
        const bool isPaged = n.tag == QLatin1String("widget") && isPagedClass(n.attr("class"));
        int page = 0;
        for (const auto& c : n.children) {
            PagePath here = at;
            if (isPaged && c->tag == QLatin1String("widget"))
                here.append({n.attr("name"), page++});
            if (pathOf(*c, name, here, out))
                return true;
        }
        return false;
    }

    static bool isPagedClass(const QString& cls)
    {
        return cls == QLatin1String("QTabWidget") || cls == QLatin1String("QStackedWidget") ||
               cls == QLatin1String("QToolBox");
    }

private:
    const Form& m_form;
    QString m_prefix;

    QString baseClass(QString cls) const
    {
        for (int guard = 0; guard < 8 && m_form.baseOf.contains(cls); ++guard)
            cls = m_form.baseOf.value(cls);
        return cls;
    }

    void add(const QString& scope, const QString& text, const QString& control, const PagePath& pages)
    {
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull())
            keys.append({scope, letter, text, m_prefix + control, pages});
    }

    void walk(const Node& w, const PagePath& at, const QString& scope)
    {
        const QString cls = baseClass(w.attr("class"));
        const QString name = w.attr("name");
        static const QStringList buttons{QStringLiteral("QLabel"), QStringLiteral("QPushButton"),
                                         QStringLiteral("QToolButton"), QStringLiteral("QCheckBox"),
                                         QStringLiteral("QRadioButton"), QStringLiteral("QCommandLinkButton")};
        QString inner = scope;
        if (buttons.contains(cls)) {
            add(scope, w.stringOf(QStringLiteral("property"), QStringLiteral("text")), name, at);
        } else if (cls == QLatin1String("QGroupBox")) {
            add(scope, w.stringOf(QStringLiteral("property"), QStringLiteral("title")), name, at);
        } else if (cls == QLatin1String("QMenu")) {
            // A menu's title answers where the menu is shown (the bar, or its parent menu); its entries
            // answer only while it is open.
            add(scope, w.stringOf(QStringLiteral("property"), QStringLiteral("title")), name, at);
            inner = QStringLiteral("menu ") + name;
            for (const auto& c : w.children) {
                if (c->tag == QLatin1String("addaction") && m_form.actionText.contains(c->attr("name")))
                    add(inner, m_form.actionText.value(c->attr("name")), c->attr("name"), at);
            }
        }
        const bool paged = isPagedClass(cls);
        int page = 0;
        descend(w, at, inner, paged ? name : QString(), page);
    }

    void descend(const Node& n, const PagePath& at, const QString& scope, const QString& pagedName, int& page)
    {
        for (const auto& c : n.children) {
            if (c->tag == QLatin1String("widget")) {
                PagePath here = at;
                if (!pagedName.isEmpty()) {
                    // The tab's caption is always on show; the page's controls only while it is current.
                    add(scope, c->stringOf(QStringLiteral("attribute"), QStringLiteral("title")), c->attr("name"), at);
                    add(scope, c->stringOf(QStringLiteral("attribute"), QStringLiteral("label")), c->attr("name"), at);
                    here.append({pagedName, page++});
                }
                walk(*c, here, scope);
            } else if (c->tag == QLatin1String("layout") || c->tag == QLatin1String("item")) {
                int none = 0;
                descend(*c, at, scope, QString(), none);
            }
        }
    }
};

std::shared_ptr<Form> loadForm(const QString& path, QString* error)
{
    auto form = std::make_shared<Form>();
    form->file = path;
    form->root = parseUi(path, error);
    if (!form->root)
        return {};
    const Node* ui = form->root->child(QStringLiteral("ui"));
    if (!ui) {
        *error = QStringLiteral("no <ui> element");
        return {};
    }
    if (const Node* custom = ui->child(QStringLiteral("customwidgets"))) {
        for (const auto& cw : custom->children) {
            const Node* cls = cw->child(QStringLiteral("class"));
            const Node* ext = cw->child(QStringLiteral("extends"));
            if (cls && ext)
                form->baseOf.insert(cls->text.trimmed(), ext->text.trimmed());
        }
    }
    // Actions are declared once, usually beside the top widget's children, and listed by name in menus.
    std::function<void(const Node&)> findActions = [&](const Node& n) {
        for (const auto& c : n.children) {
            if (c->tag == QLatin1String("action"))
                form->actionText.insert(c->attr("name"), c->stringOf(QStringLiteral("property"), QStringLiteral("text")));
            findActions(*c);
        }
    };
    findActions(*ui);
    return form;
}

// Menus a form adds to its menu bar in code (addMenu on the bar with a literal title), read from the
// sources that set the form up: their titles answer Alt+letter beside the form's own controls.
QStringList menuTitlesAddedInCode(const QString& uiPath)
{
    const QFileInfo info(uiPath);
    const QString header = QStringLiteral("\"ui_%1.h\"").arg(info.completeBaseName());
    static const QRegularExpression addMenu(QStringLiteral(R"re((\w+)\s*->\s*addMenu\(\s*QStringLiteral\(\s*"([^"]*)"\s*\)\s*\))re"));
    static const QRegularExpression barDecl(QStringLiteral(R"((?:QMenuBar\s*\*\s*|auto\s*\*\s*)(\w+)\s*=\s*new\s+QMenuBar)"));
    QStringList titles;
    QDirIterator it(info.absolutePath(), {QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString src = QString::fromUtf8(f.readAll());
        if (!src.contains(header))
            continue;
        QSet<QString> bars;
        for (auto m = barDecl.globalMatch(src); m.hasNext();)
            bars.insert(m.next().captured(1));
        static const QRegularExpression memberBar(QStringLiteral(R"((\w+)\s*=\s*new\s+QMenuBar)"));
        for (auto m = memberBar.globalMatch(src); m.hasNext();)
            bars.insert(m.next().captured(1));
        for (auto m = addMenu.globalMatch(src); m.hasNext();) {
            const auto hit = m.next();
            if (bars.contains(hit.captured(1)))
                titles.append(hit.captured(2));
        }
    }
    return titles;
}

QString sourceRoot()
{
    return qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/src/");
}

// Every clash of one window, as "file: Alt+X: "text" (control) and "text" (control)".
QStringList clashesOf(const QString& root, const QString& relPath, QString* error,
                      const std::vector<Piece>& pieces = {})
{
    const std::shared_ptr<Form> form = loadForm(root + relPath, error);
    if (!form)
        return {};
    Collector host(*form);
    host.walkForm({}, QString());
    QString window = relPath;
    for (const Piece& p : pieces) {
        const std::shared_ptr<Form> piece = loadForm(root + QLatin1String(p.file), error);
        if (!piece)
            return {};
        PagePath at;
        if (*p.container && !Collector::pathOf(*form->root, QLatin1String(p.container), {}, &at)) {
            *error = QStringLiteral("%1 has no %2 for %3").arg(relPath, QLatin1String(p.container), QLatin1String(p.file));
            return {};
        }
        const QString name = QFileInfo(QLatin1String(p.file)).completeBaseName();
        Collector inner(*piece);
        inner.walkForm(at, name + (*p.container ? QStringLiteral(" in ") + QLatin1String(p.container) : QString()) +
                               QStringLiteral(": "));
        host.keys.append(inner.keys);
        window += QStringLiteral(" + ") + name;
    }
    for (const QString& title : menuTitlesAddedInCode(form->file)) {
        const QChar letter = mnemonicOf(title);
        if (!letter.isNull())
            host.keys.append({QStringLiteral("window"), letter, title, QStringLiteral("menu built in code"), {}});
    }

    QStringList out;
    const QList<Key>& keys = host.keys;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        for (qsizetype j = i + 1; j < keys.size(); ++j) {
            const Key& a = keys.at(i);
            const Key& b = keys.at(j);
            if (a.scope != b.scope || a.letter != b.letter || !shownTogether(a.pages, b.pages))
                continue;
            out.append(QStringLiteral("%1: %2Alt+%3: \"%4\" (%5) and \"%6\" (%7)")
                           .arg(window, a.scope == QLatin1String("window") ? QString() : a.scope + QStringLiteral(", "),
                                QString(a.letter), a.text, a.control, b.text, b.control));
        }
    }
    return out;
}

QStringList allForms()
{
    QStringList forms;
    QDirIterator it(sourceRoot(), {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        forms.append(it.next().mid(sourceRoot().size()));
    forms.sort();
    return forms;
}

}  // namespace

class TestMnemonics : public QObject {
    Q_OBJECT

private slots:
    void lettersFollowQt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first letter") << QStringLiteral("&Save") << QStringLiteral("S");
        QTest::newRow("inside, lower case") << QStringLiteral("C&larity") << QStringLiteral("L");
        QTest::newRow("literal ampersand skipped") << QStringLiteral("Q&&A &Notes") << QStringLiteral("N");
        QTest::newRow("literal ampersand only") << QStringLiteral("Tom && Jerry") << QString();
        QTest::newRow("trailing ampersand") << QStringLiteral("Done&") << QString();
        QTest::newRow("none") << QStringLiteral("CLOSE") << QString();
    }
    void lettersFollowQt()
    {
        QFETCH(QString, text);
        QFETCH(QString, letter);
        const QChar got = mnemonicOf(text);
        QCOMPARE(got.isNull() ? QString() : QString(got), letter);
        // The letter is the one Qt binds.
        if (!letter.isEmpty())
            QCOMPARE(QKeySequence::mnemonic(text), QKeySequence(QStringLiteral("Alt+") + letter));
        else
            QVERIFY(QKeySequence::mnemonic(text).isEmpty());
    }

    // The walk itself: controls on one page clash, controls on two pages of one tab widget do not, a
    // tab caption clashes with what is always shown, and menu entries clash only inside their menu.
    void clashesAreFoundWhereTheyAreShownTogether()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("src")));
        QFile ui(dir.filePath(QStringLiteral("src/probe.ui")));
        QVERIFY(ui.open(QIODevice::WriteOnly));
        ui.write(R"(<?xml version="1.0"?><ui version="4.0"><class>Probe</class>
<widget class="QDialog" name="Probe"><layout class="QVBoxLayout" name="vl">
 <item><widget class="QTabWidget" name="tabs">
  <widget class="QWidget" name="t1"><attribute name="title"><string>&amp;Readings</string></attribute>
   <layout class="QVBoxLayout" name="v1"><item><widget class="QCheckBox" name="cbLoad"><property name="text"><string>&amp;Load values</string></property></widget></item>
   <item><widget class="QLabel" name="lbA"><property name="text"><string>&amp;Alpha</string></property></widget></item></layout></widget>
  <widget class="QWidget" name="t2"><attribute name="title"><string>Notes</string></attribute>
   <layout class="QVBoxLayout" name="v2"><item><widget class="QLabel" name="lbA2"><property name="text"><string>&amp;Alpha two</string></property></widget></item></layout></widget>
 </widget></item>
 <item><widget class="QPushButton" name="btClose"><property name="text"><string>C&amp;LOSE</string></property></widget></item>
 <item><widget class="QPushButton" name="btRun"><property name="text"><string>&amp;Run</string></property></widget></item>
 <item><widget class="QPushButton" name="btQA"><property name="text"><string>Q&amp;&amp;A</string></property></widget></item>
 <item><widget class="QMenuBar" name="bar"><widget class="QMenu" name="mFile"><property name="title"><string>&amp;File</string></property><addaction name="aLoad"/><addaction name="aList"/></widget></widget></item>
</layout></widget>
<action name="aLoad"><property name="text"><string>&amp;Load</string></property></action>
<action name="aList"><property name="text"><string>&amp;List</string></property></action>
</ui>)");
        ui.close();
        QString error;
        const QStringList got = clashesOf(dir.path() + QStringLiteral("/src/"), QStringLiteral("probe.ui"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(got, QStringList({
                          QStringLiteral("probe.ui: Alt+R: \"&Readings\" (t1) and \"&Run\" (btRun)"),
                          QStringLiteral("probe.ui: Alt+L: \"&Load values\" (cbLoad) and \"C&LOSE\" (btClose)"),
                          QStringLiteral("probe.ui: menu mFile, Alt+L: \"&Load\" (aLoad) and \"&List\" (aList)"),
                      }));
    }

    void noWindowHasTwoControlsOnOneLetter()
    {
        const QStringList forms = allForms();
        QVERIFY2(forms.size() > 50, qPrintable(QStringLiteral("only %1 forms under %2").arg(forms.size()).arg(sourceRoot())));
        QStringList clashes;
        for (const QString& f : forms) {
            QString error;
            clashes += clashesOf(sourceRoot(), f, &error);
            QVERIFY2(error.isEmpty(), qPrintable(f + QStringLiteral(": ") + error));
        }
        for (const Assembly& a : kAssemblies) {
            QString error;
            clashes += clashesOf(sourceRoot(), QLatin1String(a.host), &error, a.pieces);
            QVERIFY2(error.isEmpty(), qPrintable(QLatin1String(a.host) + QStringLiteral(": ") + error));
        }
        clashes.removeDuplicates();
        for (const QString& c : std::as_const(clashes))
            qWarning().noquote() << c;
        QVERIFY2(clashes.isEmpty(), qPrintable(QStringLiteral("%1 clashes, listed above").arg(clashes.size())));
    }
};

QTEST_GUILESS_MAIN(TestMnemonics)
#include "test_mnemonics.moc"
