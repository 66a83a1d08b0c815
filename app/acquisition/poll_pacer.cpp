#include "app/acquisition/poll_pacer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "toolkit/services.h"

namespace acquisition {

namespace {

// Rounds of a wait that poll back to back: a capture on a board that answers at once completes
// within them.
constexpr int kPromptRounds = 8;

bool ticked = false;

// The one pacing timer of the program, owned by the application object.
QTimer& PaceTimer() {
    static QPointer<QTimer> timer;
    if (timer.isNull()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] { ticked = true; });
    }
    return *timer;
}

} // namespace

PollPacer::~PollPacer() {
    if (paced_) {
        PaceTimer().stop();
    }
}

void PollPacer::Round(const std::function<bool()>& going) {
    if (rounds_ < kPromptRounds) {
        ++rounds_;
        tk::DoEvents();
        return;
    }
    QTimer& timer = PaceTimer();
    paced_ = true;
    ticked = false;
    while (!ticked && going()) {
        // A wait nested in an event of this one may have stopped or changed the timer.
        if (!timer.isActive() || timer.interval() != intervalMs_) {
            timer.start(intervalMs_);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace acquisition
