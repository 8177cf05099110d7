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

    QString baseClass(QString cls) const
    {
        for (int guard = 0; guard < 8 && baseOf.contains(cls); ++guard)
            cls = baseOf.value(cls);
        return cls;
    }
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

// Forms that show one set of controls or another, never both at once (by the kind of form, or by its
// state: CLOSE while nothing is changed, Save and Cancel while something is): the sets are read as pages,
// so that controls of two sets may share a letter. A set names controls, or panels holding them. (The
// water-level note sheet is not one of them: a new sheet shows Save, Cancel and CLOSE together.)
struct Variant {
    const char* file;
    std::vector<std::vector<const char*>> sets;
};
const Variant kVariants[] = {
    {"modules/field_parameters/shared/fieldparmframe.ui", {{"CloseBtnPanel"}, {"editBtnPanel"}}},
    {"modules/sample_entry/Ostrelle/qwsamplecodingformsrc.ui", {{"CloseBtnPanel"}, {"editBtnPanel"}}},
    // Ground water only, surface water only.
    {"modules/sample_entry/Ostrelle/qwsamplecodingformsrc.ui",
     {{"lb_p72006", "lb_p72005", "lb_gw_sampler_info", "lb_tube_material"},
      {"lb_P84171", "lb_P84182", "lb_P72220", "lb_P72219", "lb_sw_sampler_info", "lb_sw_splitter_info",
       "lb_sw_nozzle_size", "lb_bottle_type"}}},
};

class Collector {
public:
    explicit Collector(const Form& form) : m_form(form)
    {
        int n = 0;
        for (const Variant& v : kVariants) {
            ++n;
            if (!form.file.endsWith(QLatin1Char('/') + QLatin1String(v.file)))
                continue;
            for (int set = 0; set < int(v.sets.size()); ++set)
                for (const char* name : v.sets[set])
                    m_variantOf.insert(QLatin1String(name), {QStringLiteral("variant %1").arg(n), set});
        }
    }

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
    QHash<QString, QPair<QString, int>> m_variantOf;

    QString baseClass(const QString& cls) const { return m_form.baseClass(cls); }

    void add(const QString& scope, const QString& text, const QString& control, const PagePath& pages)
    {
        const QChar letter = mnemonicOf(text);
        if (!letter.isNull())
            keys.append({scope, letter, text, m_prefix + control, pages});
    }

    void walk(const Node& w, const PagePath& shownAt, const QString& scope)
    {
        const QString cls = baseClass(w.attr("class"));
        const QString name = w.attr("name");
        PagePath at = shownAt;
        if (m_variantOf.contains(name))
            at.append(m_variantOf.value(name));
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

// The sources that set a form up (those including its generated header), read once each.
QStringList sourcesOf(const QString& uiPath)
{
    const QFileInfo info(uiPath);
    const QString header = QStringLiteral("\"ui_%1.h\"").arg(info.completeBaseName());
    QStringList sources;
    QDirIterator it(info.absolutePath(), {QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString src = QString::fromUtf8(f.readAll());
        if (src.contains(header))
            sources.append(src);
    }
    return sources;
}

// Menus a form adds to its menu bar in code (addMenu on the bar with a literal title), read from the
// sources that set the form up: their titles answer Alt+letter beside the form's own controls.
QStringList menuTitlesAddedInCode(const QString& uiPath)
{
    static const QRegularExpression addMenu(QStringLiteral(R"re((\w+)\s*->\s*addMenu\(\s*QStringLiteral\(\s*"([^"]*)"\s*\)\s*\))re"));
    static const QRegularExpression barDecl(QStringLiteral(R"((?:QMenuBar\s*\*\s*|auto\s*\*\s*)(\w+)\s*=\s*new\s+QMenuBar)"));
    QStringList titles;
    for (const QString& src : sourcesOf(uiPath)) {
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

// Captions a form gives its own labels and buttons in code, as literals (ui->name->setText(QStringLiteral("...")),
// also through another name for its ui or a choice of two literals): a control may answer these letters
// instead of its .ui text.
QHash<QString, QStringList> textsSetInCode(const QString& uiPath)
{
    static const QRegularExpression setText(QStringLiteral(R"re((\w+)\s*->\s*(?:setText|setTitle)\(([^;]*)\)\s*;)re"));
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\(\s*"((?:[^"\\]|\\.)*)"\s*\))re"));
    QHash<QString, QStringList> texts;
    for (const QString& src : sourcesOf(uiPath))
        for (auto m = setText.globalMatch(src); m.hasNext();) {
            const auto hit = m.next();
            for (auto l = literal.globalMatch(hit.captured(2)); l.hasNext();)
                texts[hit.captured(1)].append(l.next().captured(1));
        }
    return texts;
}

// Labels a form gives their buddy in code (ui->label->setBuddy(...)), as for a field whose edit is
// reached through a picker's lineEdit().
QSet<QString> buddiesSetInCode(const QString& uiPath)
{
    static const QRegularExpression setBuddy(QStringLiteral(R"((\w+)\s*->\s*setBuddy\()"));
    QSet<QString> labels;
    for (const QString& src : sourcesOf(uiPath))
        for (auto m = setBuddy.globalMatch(src); m.hasNext();)
            labels.insert(m.next().captured(1));
    return labels;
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
    const QHash<QString, QStringList> codeTexts = textsSetInCode(form->file);
    for (auto it = codeTexts.cbegin(); it != codeTexts.cend(); ++it) {
        PagePath at;
        if (!Collector::pathOf(*form->root, it.key(), {}, &at))
            continue;
        for (const QString& text : it.value()) {
            const QChar letter = mnemonicOf(text);
            if (!letter.isNull())
                host.keys.append({QStringLiteral("window"), letter, text, it.key(), at});
        }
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
            // A control given another caption in code answers one of its texts at a time.
            if (a.scope != b.scope || a.letter != b.letter || a.control == b.control || !shownTogether(a.pages, b.pages))
                continue;
            out.append(QStringLiteral("%1: %2Alt+%3: \"%4\" (%5) and \"%6\" (%7)")
                           .arg(window, a.scope == QLatin1String("window") ? QString() : a.scope + QStringLiteral(", "),
                                QString(a.letter), a.text, a.control, b.text, b.control));
        }
    }
    return out;
}

// Whether a widget of the form is a field a user types or picks in. Qt's own editing controls are known
// by class; the form's own (an edit with picker buttons, the date and time edits) extend QWidget in
// <customwidgets> and are known by their names.
bool isInputClass(const QString& cls)
{
    static const QStringList qt{
        QStringLiteral("QLineEdit"), QStringLiteral("QComboBox"), QStringLiteral("QFontComboBox"),
        QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox"), QStringLiteral("QDateEdit"),
        QStringLiteral("QTimeEdit"), QStringLiteral("QDateTimeEdit"), QStringLiteral("QPlainTextEdit"),
        QStringLiteral("QTextEdit"), QStringLiteral("QCheckBox"), QStringLiteral("QSlider"),
        QStringLiteral("QKeySequenceEdit")};
    if (qt.contains(cls))
        return true;
    const QString own = cls.section(QStringLiteral("::"), -1);
    return own.endsWith(QLatin1String("Edit")) || own.endsWith(QLatin1String("Field"));
}

bool boolProperty(const Node& w, const char* name, bool byDefault)
{
    const Node* p = w.child(QStringLiteral("property"), QLatin1String(name));
    const Node* b = p ? p->child(QStringLiteral("bool")) : nullptr;
    return b ? b->text.trimmed() == QLatin1String("true") : byDefault;
}

// The labels of one form and the fields they stand beside: a label with a buddy, a label in a form
// layout's label role whose field role holds a field, a label in a grid or a row whose next cell or item
// holds one. A field that only shows a value (read-only, disabled) makes its label a caption.
class LabelWalk {
public:
    explicit LabelWalk(const Form& form) : m_form(form)
    {
        if (const Node* ui = form.root->child(QStringLiteral("ui")))
            if (const Node* top = ui->child(QStringLiteral("widget")))
                walk(*top);
    }

    QList<const Node*> labels;        // in the order of the file
    QHash<QString, const Node*> widgets;
    QHash<QString, QString> besideOf;  // label -> the field beside it

    bool isField(const Node* w) const
    {
        return w && isInput(w->attr("class")) && !boolProperty(*w, "readOnly", false) && boolProperty(*w, "enabled", true);
    }

private:
    const Form& m_form;

    // The class itself or one it extends.
    bool isInput(QString cls) const
    {
        for (int guard = 0; guard < 8; ++guard) {
            if (isInputClass(cls))
                return true;
            if (!m_form.baseOf.contains(cls))
                return false;
            cls = m_form.baseOf.value(cls);
        }
        return false;
    }

    static bool isContainer(const QString& cls)
    {
        return cls == QLatin1String("QWidget") || cls == QLatin1String("QFrame");
    }

    // The first field an item of a layout holds: the widget itself, or the first field of the layout it
    // holds (an edit and its buttons), looking into plain container widgets.
    const Node* fieldIn(const Node& n) const
    {
        for (const auto& c : n.children) {
            if (c->tag == QLatin1String("widget")) {
                if (isInput(c->attr("class")))
                    return c.get();
                if (isContainer(m_form.baseClass(c->attr("class"))))
                    if (const Node* f = fieldIn(*c))
                        return f;
                return nullptr;
            }
            if (c->tag == QLatin1String("layout") || c->tag == QLatin1String("item")) {
                if (const Node* f = fieldIn(*c))
                    return f;
            }
        }
        return nullptr;
    }

    static const Node* labelIn(const Node& item)
    {
        const Node* w = item.child(QStringLiteral("widget"));
        return w && w->attr("class") == QLatin1String("QLabel") ? w : nullptr;
    }

    void pair(const Node* label, const Node& fieldItem)
    {
        if (const Node* f = fieldIn(fieldItem))
            besideOf.insert(label->attr("name"), f->attr("name"));
    }

    void walk(const Node& n)
    {
        if (n.tag == QLatin1String("widget")) {
            widgets.insert(n.attr("name"), &n);
            if (n.attr("class") == QLatin1String("QLabel"))
                labels.append(&n);
        } else if (n.tag == QLatin1String("layout")) {
            const QString cls = n.attr("class");
            if (cls == QLatin1String("QFormLayout") || cls == QLatin1String("QGridLayout")) {
                QHash<QPair<int, int>, const Node*> cells;
                for (const auto& c : n.children)
                    if (c->tag == QLatin1String("item"))
                        cells.insert({c->attr("row").toInt(), c->attr("column").toInt()}, c.get());
                for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
                    const Node* label = labelIn(*it.value());
                    const int span = qMax(1, it.value()->attr("colspan").toInt());
                    const Node* next = cells.value({it.key().first, it.key().second + span});
                    const Node* before = cells.value({it.key().first, it.key().second - 1});
                    if (label && next && !(before && fieldIn(*before)))
                        pair(label, *next);
                }
            } else if (cls == QLatin1String("QHBoxLayout")) {
                const Node* label = nullptr;
                const Node* before = nullptr;
                for (const auto& c : n.children) {
                    if (c->tag != QLatin1String("item"))
                        continue;
                    if (label)
                        pair(label, *c);
                    // A label after a field shows its unit, and is no caption of the next one.
                    label = labelIn(*c) && !(before && fieldIn(*before)) ? labelIn(*c) : nullptr;
                    before = c.get();
                }
            }
        }
        for (const auto& c : n.children)
            walk(*c);
    }
};

// Labels whose caption comes from the data (a parameter's or a lot's name): the form gives each its key
// as it shows it (brix::ui::setCaptionWithKey), which the windows' own tests check as shown. A name
// ending in '*' stands for every label starting so.
const std::pair<const char*, std::vector<const char*>> kCaptionsFromData[] = {
    {"modules/sample_entry/Adderlin/QWSWXSECTformsrc.ui", {"lb_xsectparm*"}},
    // Where the final value comes from ("Single Point ", "Median of 3 pts").
    {"modules/field_parameters/shared/fieldparmframe.ui", {"lbrdng"}},
    {"modules/sample_entry/Ellisand/QWWLformsrc.ui", {"lb_tobrin", "lb_wlparm2"}},
    {"modules/sample_entry/Lomberd/lotnumformsrc.ui",
     {"lb_acidlotparm*", "lb_Lot*", "lb_bwlotparm*", "lb_fltlotparm*", "lb_otherlotparm*", "lb_filter_*"}},
};

bool captionFromData(const QString& relPath, const QString& label)
{
    for (const auto& [file, labels] : kCaptionsFromData) {
        if (relPath != QLatin1String(file))
            continue;
        for (const char* l : labels) {
            const QString pattern = QLatin1String(l);
            if (pattern.endsWith(QLatin1Char('*')) ? label.startsWith(pattern.chopped(1)) : label == pattern)
                return true;
        }
    }
    return false;
}

// Every label of one window that breaks the rule of its keys, as "file: "text" (label) ...": a
// labelled field whose label has no key or does not lead to the field, and a key on a label that leads
// nowhere. `covered` gets the number of labelled fields the window has.
QStringList labelProblemsOf(const QString& root, const QString& relPath, QString* error, int* covered = nullptr)
{
    const std::shared_ptr<Form> form = loadForm(root + relPath, error);
    if (!form)
        return {};
    const LabelWalk walk(*form);
    const QHash<QString, QStringList> codeTexts = textsSetInCode(form->file);
    const QSet<QString> codeBuddies = buddiesSetInCode(form->file);
    QStringList out;
    int fields = 0;
    for (const Node* label : walk.labels) {
        const QString name = label->attr("name");
        const Node* buddyProperty = label->child(QStringLiteral("property"), QStringLiteral("buddy"));
        const Node* buddyName = buddyProperty ? buddyProperty->child(QStringLiteral("cstring")) : nullptr;
        const QString buddy = buddyName ? buddyName->text.trimmed() : QString();
        const bool hasBuddy = !buddy.isEmpty() || codeBuddies.contains(name);
        const QString beside = walk.besideOf.value(name);
        const bool labelsField = walk.isField(walk.widgets.value(beside)) ||
                                 (!buddy.isEmpty() && walk.isField(walk.widgets.value(buddy)));
        const QStringList texts = QStringList{label->stringOf(QStringLiteral("property"), QStringLiteral("text"))} +
                                  codeTexts.value(name);
        bool keyed = false;
        for (const QString& text : texts)
            keyed = keyed || !mnemonicOf(text).isNull();
        const QString what = QStringLiteral("%1: \"%2\" (%3)").arg(relPath, texts.first(), name);
        if (labelsField) {
            ++fields;
            const QString field = beside.isEmpty() ? buddy : beside;
            for (const QString& text : texts) {
                if (captionFromData(relPath, name))
                    continue;
                if (mnemonicOf(text).isNull())
                    out.append(QStringLiteral("%1: \"%2\" (%3) of %4 has no key").arg(relPath, text, name, field));
            }
            if (!hasBuddy)
                out.append(what + QStringLiteral(" has no buddy: its key cannot reach %1").arg(field));
            else if (!buddy.isEmpty() && !beside.isEmpty() && buddy != beside && walk.isField(walk.widgets.value(beside)))
                out.append(what + QStringLiteral(" leads to %1, not to %2 beside it").arg(buddy, beside));
        } else if (keyed && !hasBuddy) {
            out.append(what + QStringLiteral(" has a key but no buddy"));
        }
    }
    if (covered)
        *covered = fields;
    return out;
}

// Buttons and boxes a user presses or ticks by their caption.
bool isCaptionedButton(const QString& cls)
{
    static const QStringList classes{QStringLiteral("QPushButton"), QStringLiteral("QToolButton"),
                                     QStringLiteral("QCheckBox"), QStringLiteral("QRadioButton"),
                                     QStringLiteral("QCommandLinkButton")};
    return classes.contains(cls);
}

// A caption of signs only ("...", "+", "-") is a glyph with no letter or digit to press with Alt: a
// picker's "..." opens from its field (F4), the steps of a time or a count are the arrow keys of the
// field beside them, the number pad's signs are typed as they are.
bool hasLetterOrDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Buttons and boxes left without a key, each for want of a letter: their window holds more controls than
// their captions hold letters, and the rest of that window got them.
const std::pair<const char*, std::vector<const char*>> kButtonsWithoutKey[] = {
    // Outside its two "Near pH" labels, the alkalinity form with a titration page shows 21 keyed
    // controls whose captions hold 19 letters between them: both boxes of the page go without.
    {"modules/alkalinity_micro/Carrowby/alktitrationpage.ui", {"use_titration_fg", "alk_samp_fltr_fg"}},
    // The media entry's three "N/A" boxes hold two letters and a sign between them, and Add (Accept) takes
    // the A: the preparation date's box goes without (it is the next Tab stop after its date).
    {"modules/alkalinity_micro/Wystrel/managembentryformsrc.ui", {"cbNAMediaPrepDate"}},
    // With its QA rows, the surface-water fields and Save shown, the coding form holds 35 keyed controls
    // on 34 letters and digits (no caption there holds a J or an X).
    {"modules/sample_entry/Ostrelle/qwsamplecodingformsrc.ui", {"qc_samp_col_fg"}},
    // The sample control centre shows 27 keyed controls (its three menus among them) whose captions hold
    // 22 letters between them and no digit. PRINT ALL is also the PRINT menu's ALL FORMS entry.
    {"modules/sample_entry/Tessvik/mainformsrc.ui", {"CBProcessed", "CbError", "CBGENBATCH", "btPrintALL", "WLSPrint"}},
};

bool listedWithoutKey(const QString& relPath, const QString& control)
{
    for (const auto& [file, controls] : kButtonsWithoutKey)
        if (relPath == QLatin1String(file))
            for (const char* c : controls)
                if (control == QLatin1String(c))
                    return true;
    return false;
}

// Every button and box of one window whose caption has no key, as "file: "text" (control) has no key",
// read from the form and from the captions its sources give it; and a listed exception that has a key
// after all or no longer exists. `covered` gets the number of captioned buttons and boxes the window has.
QStringList buttonKeyProblemsOf(const QString& root, const QString& relPath, QString* error, int* covered = nullptr)
{
    const std::shared_ptr<Form> form = loadForm(root + relPath, error);
    if (!form)
        return {};
    const QHash<QString, QStringList> codeTexts = textsSetInCode(form->file);
    QStringList out;
    QSet<QString> seen;
    int buttons = 0;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (n.tag == QLatin1String("widget") && isCaptionedButton(form->baseClass(n.attr("class")))) {
            const QString name = n.attr("name");
            seen.insert(name);
            const QStringList texts =
                QStringList{n.stringOf(QStringLiteral("property"), QStringLiteral("text"))} + codeTexts.value(name);
            bool captioned = false;
            bool keyless = false;
            for (const QString& text : texts) {
                if (!hasLetterOrDigit(text))
                    continue;
                captioned = true;
                if (mnemonicOf(text).isNull()) {
                    keyless = true;
                    if (!listedWithoutKey(relPath, name))
                        out.append(QStringLiteral("%1: \"%2\" (%3) has no key").arg(relPath, text, name));
                }
            }
            buttons += captioned ? 1 : 0;
            if (!keyless && listedWithoutKey(relPath, name))
                out.append(QStringLiteral("%1: %2 is listed without a key but has one").arg(relPath, name));
        }
        for (const auto& c : n.children)
            walk(*c);
    };
    walk(*form->root);
    for (const auto& [file, controls] : kButtonsWithoutKey)
        if (relPath == QLatin1String(file))
            for (const char* c : controls)
                if (!seen.contains(QLatin1String(c)))
                    out.append(QStringLiteral("%1: %2 is listed without a key but is no button there").arg(relPath, QLatin1String(c)));
    if (covered)
        *covered = buttons;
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

// Writes `text` as src/`name` of a small source tree in `dir`, for the walks to read.
bool writeSource(const QTemporaryDir& dir, const QString& name, const char* text)
{
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("src")))
        return false;
    QFile f(dir.filePath(QStringLiteral("src/") + name));
    return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(qstrlen(text));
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
        QVERIFY(writeSource(dir, QStringLiteral("probe.ui"), R"(<?xml version="1.0"?><ui version="4.0"><class>Probe</class>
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
</ui>)"));
        // A caption the form gives in code through another name for its ui, one of two.
        QVERIFY(writeSource(dir, QStringLiteral("probe.cpp"), R"(#include "ui_probe.h"
void Probe::setUp(bool adding) { ui_.btQA->setText(adding ? QStringLiteral("&Add") : QStringLiteral("Q&&A")); }
)"));
        QString error;
        const QStringList got = clashesOf(dir.path() + QStringLiteral("/src/"), QStringLiteral("probe.ui"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(got, QStringList({
                          QStringLiteral("probe.ui: Alt+R: \"&Readings\" (t1) and \"&Run\" (btRun)"),
                          QStringLiteral("probe.ui: Alt+L: \"&Load values\" (cbLoad) and \"C&LOSE\" (btClose)"),
                          QStringLiteral("probe.ui: Alt+A: \"&Alpha\" (lbA) and \"&Add\" (btQA)"),
                          QStringLiteral("probe.ui: Alt+A: \"&Alpha two\" (lbA2) and \"&Add\" (btQA)"),
                          QStringLiteral("probe.ui: menu mFile, Alt+L: \"&Load\" (aLoad) and \"&List\" (aList)"),
                      }));
    }

    // The labels a user reaches fields by: beside a field in a form layout, a grid or a row, or given it
    // as buddy; a label beside a read-only value or a heading needs no key, a key leading nowhere is one.
    void labelledFieldsAreFoundBesideTheirLabels()
    {
        QTemporaryDir dir;
        QVERIFY(writeSource(dir, QStringLiteral("probe.ui"), R"(<?xml version="1.0"?><ui version="4.0"><class>Probe</class>
<widget class="QDialog" name="Probe"><layout class="QVBoxLayout" name="vl">
 <item><layout class="QFormLayout" name="form">
  <item row="0" column="0"><widget class="QLabel" name="lbGood"><property name="text"><string>&amp;Good:</string></property><property name="buddy"><cstring>good</cstring></property></widget></item>
  <item row="0" column="1"><widget class="QLineEdit" name="good"/></item>
  <item row="1" column="0"><widget class="QLabel" name="lbBare"><property name="text"><string>Bare:</string></property><property name="buddy"><cstring>bare</cstring></property></widget></item>
  <item row="1" column="1"><widget class="QComboBox" name="bare"/></item>
  <item row="2" column="0"><widget class="QLabel" name="lbLoose"><property name="text"><string>&amp;Loose:</string></property></widget></item>
  <item row="2" column="1"><layout class="QHBoxLayout" name="pickRow"><item><widget class="my::PickEdit" name="loose"/></item><item><widget class="QToolButton" name="pick"/></item></layout></item>
  <item row="3" column="0"><widget class="QLabel" name="lbShown"><property name="text"><string>Shown:</string></property><property name="buddy"><cstring>shown</cstring></property></widget></item>
  <item row="3" column="1"><widget class="QLineEdit" name="shown"><property name="readOnly"><bool>true</bool></property></widget></item>
  <item row="4" column="0"><widget class="QLabel" name="lbWrong"><property name="text"><string>&amp;Wrong:</string></property><property name="buddy"><cstring>good</cstring></property></widget></item>
  <item row="4" column="1"><widget class="QWidget" name="box"><layout class="QHBoxLayout" name="boxRow"><item><widget class="QSpinBox" name="count"/></item></layout></widget></item>
 </layout></item>
 <item><layout class="QGridLayout" name="grid">
  <item row="0" column="0" colspan="2"><widget class="QLabel" name="lbGrid"><property name="text"><string>Grid:</string></property></widget></item>
  <item row="0" column="2"><widget class="QPlainTextEdit" name="notes"/></item>
  <item row="1" column="0"><widget class="QLabel" name="lbHeading"><property name="text"><string>Heading</string></property></widget></item>
  <item row="1" column="1"><widget class="QTableView" name="list"/></item>
 </layout></item>
 <item><layout class="QHBoxLayout" name="row">
  <item><widget class="QLabel" name="lbRow"><property name="text"><string>Row:</string></property></widget></item>
  <item><widget class="QCheckBox" name="tick"><property name="text"><string>&amp;Tick</string></property></widget></item>
  <item><widget class="QLabel" name="lbCode"><property name="text"><string>Code:</string></property><property name="buddy"><cstring>code</cstring></property></widget></item>
  <item><widget class="QLineEdit" name="code"/></item>
  <item><widget class="QLabel" name="lbUnit"><property name="text"><string>mL</string></property></widget></item>
  <item><widget class="QComboBox" name="unitCode"/></item>
  <item><widget class="QLabel" name="lbKeyOnly"><property name="text"><string>&amp;Key only</string></property></widget></item>
 </layout></item>
</layout></widget>
<customwidgets><customwidget><class>my::PickEdit</class><extends>QWidget</extends></customwidget></customwidgets>
</ui>)"));
        QVERIFY(writeSource(dir, QStringLiteral("probe.cpp"), R"(#include "ui_probe.h"
void Probe::setUp() { ui->lbCode->setText(QStringLiteral("Code, new:")); }
)"));
        QString error;
        int covered = 0;
        const QStringList got = labelProblemsOf(dir.path() + QStringLiteral("/src/"), QStringLiteral("probe.ui"), &error, &covered);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(got, QStringList({
                          QStringLiteral("probe.ui: \"Bare:\" (lbBare) of bare has no key"),
                          QStringLiteral("probe.ui: \"&Loose:\" (lbLoose) has no buddy: its key cannot reach loose"),
                          QStringLiteral("probe.ui: \"&Wrong:\" (lbWrong) leads to good, not to count beside it"),
                          QStringLiteral("probe.ui: \"Grid:\" (lbGrid) of notes has no key"),
                          QStringLiteral("probe.ui: \"Grid:\" (lbGrid) has no buddy: its key cannot reach notes"),
                          QStringLiteral("probe.ui: \"Row:\" (lbRow) of tick has no key"),
                          QStringLiteral("probe.ui: \"Row:\" (lbRow) has no buddy: its key cannot reach tick"),
                          QStringLiteral("probe.ui: \"Code:\" (lbCode) of code has no key"),
                          QStringLiteral("probe.ui: \"Code, new:\" (lbCode) of code has no key"),
                          QStringLiteral("probe.ui: \"&Key only\" (lbKeyOnly) has a key but no buddy"),
                      }));
        QCOMPARE(covered, 7);
    }

    // Every labelled field of every window has its own key, through a label that leads to it. The
    // windows with labelled fields and their number are listed, as the record of what this covers.
    void everyLabelledFieldHasItsKey()
    {
        const QStringList forms = allForms();
        QVERIFY2(forms.size() > 50, qPrintable(QStringLiteral("only %1 forms under %2").arg(forms.size()).arg(sourceRoot())));
        QStringList problems;
        QStringList coverage;
        for (const QString& f : forms) {
            QString error;
            int covered = 0;
            problems += labelProblemsOf(sourceRoot(), f, &error, &covered);
            QVERIFY2(error.isEmpty(), qPrintable(f + QStringLiteral(": ") + error));
            if (covered > 0)
                coverage.append(QStringLiteral("%1 (%2)").arg(f).arg(covered));
        }
        qInfo().noquote() << "labelled fields in" << coverage.size() << "windows:" << coverage.join(QStringLiteral(", "));
        for (const QString& p : std::as_const(problems))
            qWarning().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 labels without their key, listed above").arg(problems.size())));
    }

    // The buttons and boxes a user reaches by their caption: push and tool buttons, check and radio
    // boxes, a form's own class extending one, with their captions from the form and from its code; a
    // glyph ("...", "+") or an icon alone needs no key.
    void captionedButtonsAreFound()
    {
        QTemporaryDir dir;
        QVERIFY(writeSource(dir, QStringLiteral("probe.ui"), R"(<?xml version="1.0"?><ui version="4.0"><class>Probe</class>
<widget class="QDialog" name="Probe"><layout class="QVBoxLayout" name="vl">
 <item><widget class="QPushButton" name="btSave"><property name="text"><string>&amp;Save</string></property></widget></item>
 <item><widget class="QPushButton" name="btPrint"><property name="text"><string>PRINT
ALL</string></property></widget></item>
 <item><widget class="QPushButton" name="btQA"><property name="text"><string>Q&amp;&amp;A</string></property></widget></item>
 <item><widget class="QToolButton" name="tbPick"><property name="text"><string>...</string></property></widget></item>
 <item><widget class="QToolButton" name="tbIcon"/></item>
 <item><widget class="QToolButton" name="tbNamed"><property name="text"><string>Folder</string></property></widget></item>
 <item><widget class="QPushButton" name="btUp"><property name="text"><string>+</string></property></widget></item>
 <item><widget class="QPushButton" name="bt7"><property name="text"><string>7</string></property></widget></item>
 <item><widget class="QGroupBox" name="box"><layout class="QVBoxLayout" name="inBox">
  <item><widget class="QCheckBox" name="cbNA"><property name="text"><string>N/A</string></property></widget></item>
  <item><widget class="QRadioButton" name="rbOne"><property name="text"><string>&amp;One</string></property></widget></item>
  <item><widget class="QRadioButton" name="rbTwo"><property name="text"><string>Two</string></property></widget></item>
 </layout></widget></item>
 <item><widget class="my::Toggle" name="toggle"><property name="text"><string>Toggle</string></property></widget></item>
 <item><widget class="QPushButton" name="btGo"><property name="text"><string>&amp;Go</string></property></widget></item>
 <item><widget class="QLabel" name="lbNote"><property name="text"><string>Note</string></property></widget></item>
</layout></widget>
<customwidgets><customwidget><class>my::Toggle</class><extends>QCheckBox</extends></customwidget></customwidgets>
</ui>)"));
        QVERIFY(writeSource(dir, QStringLiteral("probe.cpp"), R"(#include "ui_probe.h"
void Probe::setUp() { ui->btGo->setText(QStringLiteral("Go on")); ui->btSave->setText(QStringLiteral("&Save as")); }
)"));
        QString error;
        int covered = 0;
        const QStringList got = buttonKeyProblemsOf(dir.path() + QStringLiteral("/src/"), QStringLiteral("probe.ui"), &error, &covered);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(got, QStringList({
                          QStringLiteral("probe.ui: \"PRINT\nALL\" (btPrint) has no key"),
                          QStringLiteral("probe.ui: \"Q&&A\" (btQA) has no key"),
                          QStringLiteral("probe.ui: \"Folder\" (tbNamed) has no key"),
                          QStringLiteral("probe.ui: \"7\" (bt7) has no key"),
                          QStringLiteral("probe.ui: \"N/A\" (cbNA) has no key"),
                          QStringLiteral("probe.ui: \"Two\" (rbTwo) has no key"),
                          QStringLiteral("probe.ui: \"Toggle\" (toggle) has no key"),
                          QStringLiteral("probe.ui: \"Go on\" (btGo) has no key"),
                      }));
        QCOMPARE(covered, 10);
    }

    // Every captioned button and box of every window has its key, but for the few listed without one;
    // that its key is its own is the clash test's part. The windows and their numbers of buttons are
    // listed, as the record of what this covers.
    void everyButtonHasItsKey()
    {
        const QStringList forms = allForms();
        QVERIFY2(forms.size() > 50, qPrintable(QStringLiteral("only %1 forms under %2").arg(forms.size()).arg(sourceRoot())));
        QStringList problems;
        QStringList coverage;
        for (const QString& f : forms) {
            QString error;
            int covered = 0;
            problems += buttonKeyProblemsOf(sourceRoot(), f, &error, &covered);
            QVERIFY2(error.isEmpty(), qPrintable(f + QStringLiteral(": ") + error));
            if (covered > 0)
                coverage.append(QStringLiteral("%1 (%2)").arg(f).arg(covered));
        }
        for (const auto& [file, controls] : kButtonsWithoutKey)
            if (!forms.contains(QLatin1String(file)))
                problems.append(QStringLiteral("%1 is listed with buttons without a key but is no form").arg(QLatin1String(file)));
        qInfo().noquote() << "captioned buttons in" << coverage.size() << "windows:" << coverage.join(QStringLiteral(", "));
        for (const QString& p : std::as_const(problems))
            qWarning().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 buttons without their key, listed above").arg(problems.size())));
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
