// Slides the format and About panels up over the main frame and back down.
#include "PanelSlide.h"

#include "MyFrame.h"
#include "NumberUtil.h"

#include <QTimer>

namespace {

// Moves one panel vertically in twips, a step per timer tick. open() picks the panel and disables
// the main frame, animate() sets step, interval and state and starts the timer, and tick() moves
// by that state until a stop is reached. The main frame stays disabled after the rise, until
// moveDown() arrives at the bottom.
const QString kStateUp = QStringLiteral("Edit Frame 2 Up");
const QString kStateDown = QStringLiteral("Edit Frame 2 Down");

// Where a rising panel stops, and where it starts to slow down (twips).
constexpr int kUpStop = 2715;
// The rise ends only past this mark, and the panel is then set back to kUpStop. From 3000 the tops
// are 2850, 2775, 2700 and 2625, then 2715.
constexpr int kUpStopBelow = 2650;
constexpr int kSlowDownBelow = 3100;

} // namespace

PanelSlide::PanelSlide(MyFrame *mainFrame, MyFrame *aboutFrame, int bottomTwips, QObject *parent)
    : QObject(parent)
    , m_main(mainFrame)
    , m_about(aboutFrame)
    , m_bottom(bottomTwips)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("tmrAnimate"));
    m_timer->setInterval(10);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PanelSlide::tick);
}

QString PanelSlide::upDirection()
{
    return QStringLiteral("EDIT_FRAME_UP");
}

QString PanelSlide::downDirection()
{
    return QStringLiteral("EDIT_FRAME_DOWN");
}

void PanelSlide::open(MyFrame *panel)
{
    if (m_timer->isActive())
        return;
    m_frame = panel;
    m_main->setEnabled(false);
    animate(upDirection());
}

void PanelSlide::animate(const QString &direction)
{
    if (direction == upDirection()) {
        m_step = 300;
        m_interval = 10;
        m_state = kStateUp;
        if (m_frame) {
            m_frame->show();
            m_frame->raise();
            m_about->raise();
        }
    } else if (direction == downDirection()) {
        m_step = 500;
        m_interval = 5;
        m_state = kStateDown;
    }
    m_timer->start();
}

void PanelSlide::tick()
{
    if (m_state == kStateUp)
        moveUp();
    else if (m_state == kStateDown)
        moveDown();
}

void PanelSlide::moveUp()
{
    // Applied at the start of a tick, so an interval doubled below takes effect from the next tick
    // on.
    m_timer->setInterval(m_interval);
    if (!m_frame)
        return;
    const int top = m_frame->topTwips();
    if (top < kUpStopBelow) {
        m_timer->stop();
        m_frame->setTopTwips(kUpStop);
        return;
    }
    // Near the stop: half the step, twice the wait.
    if (top < kSlowDownBelow && m_step > 100) {
        m_step = int(roundHalfEven(m_step / 2.0));
        m_interval *= 2;
    }
    m_frame->setTopTwips(top - m_step);
}

void PanelSlide::moveDown()
{
    m_timer->setInterval(m_interval);
    if (!m_frame)
        return;
    const int top = m_frame->topTwips();
    // A step may overshoot: from 2715 with a bottom of 7000, nine steps reach 7215 and the tenth
    // tick sets 7000.
    if (top >= m_bottom) {
        m_timer->stop();
        m_frame->setTopTwips(m_bottom);
        m_frame->hide();
        m_main->setEnabled(true);
        return;
    }
    m_frame->setTopTwips(top + m_step);
}
