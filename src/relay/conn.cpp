#include "relay/conn.h"

namespace vx::relay {

namespace {
// What a caller may send before it is paired: a joiner says nothing before
// the host's greeting, so anything much is not a game.
constexpr std::size_t kEarlyBytes = 4096;
}  // namespace

Conn::Conn(ConnId id_, std::unique_ptr<Stream> stream, ConnEvents& events, const Limits& limits)
    : id(id_), stream_(std::move(stream)), events_(events), limits_(limits),
      bucket_(limits.bytesPerSecond, limits.burstBytes) {
    address = stream_->Address();
}

void Conn::Start() {
    helloBy_ = events_.Now() + limits_.helloSeconds;
    stream_->Start([self = shared_from_this()](const boost::system::error_code& ec) {
        if (self->phase == Phase::Closed) return;
        if (ec) return self->Close();
        self->phase = Phase::Hello;
        self->Read();
    });
}

void Conn::Read() {
    if (reading_ || phase == Phase::Closed || closeAfterWrite_ || pausedUntil_ >= 0) return;
    if (!buf_) buf_ = std::make_unique<char[]>(kBufSize);
    reading_ = true;
    stream_->ReadSome(buf_.get(), kBufSize,
                      [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
                          self->reading_ = false;
                          if (self->phase == Phase::Closed) return;
                          if (ec) return self->Close();
                          self->OnRead(n);
                      });
}

void Conn::OnRead(std::size_t n) {
    if (closeAfterWrite_) return;  // refused: what it says now is not heard
    const double now = events_.Now();
    if (const double pause = bucket_.Spend(n, now); pause > 0) pausedUntil_ = now + pause;
    if (phase == Phase::Piped) {
        auto partner = partner_.lock();
        if (!partner || partner->phase == Phase::Closed) return Close();
        // The next read waits until the partner has taken these bytes, so a
        // slow reader holds the relay to one buffer.
        partner->Forward(buf_.get(), n, [self = shared_from_this()] { self->Read(); });
        return;
    }
    in_.append(buf_.get(), n);
    while (phase == Phase::Hello || phase == Phase::Host) {
        auto line = TakeLine(in_);
        if (!line) {
            if (in_.size() >= kMaxLine) return Refuse(ErrorLine("that is not a line the relay speaks"));
            break;
        }
        events_.OnLine(*this, std::move(*line));
        if (phase == Phase::Closed || closeAfterWrite_) return;
    }
    if ((phase == Phase::Calling || phase == Phase::Delayed) && in_.size() > kEarlyBytes)
        return Refuse(ErrorLine("too much was sent before the game began"));
    Read();
}

void Conn::Send(std::string bytes, std::function<void()> then) {
    if (phase == Phase::Closed) return;
    out_.emplace_back(std::move(bytes), std::move(then));
    if (!writing_) WriteNext();
}

void Conn::Forward(const char* bytes, std::size_t n, std::function<void()> then) {
    if (phase == Phase::Closed) return;
    // Into the string the last forwarded bytes were written from: its room
    // is kept, so a message costs no allocation.
    spare_.assign(bytes, n);
    out_.emplace_back(std::move(spare_), std::move(then));
    spare_ = std::string();
    if (!writing_) WriteNext();
}

void Conn::WriteNext() {
    if (out_.empty()) {
        writing_ = false;
        writingSince_ = -1;
        if (closeAfterWrite_) Close();
        return;
    }
    writing_ = true;
    writingSince_ = events_.Now();
    stream_->Write(out_.front().first,
                   [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                       if (self->phase == Phase::Closed) return;
                       if (ec) return self->Close();
                       auto then = std::move(self->out_.front().second);
                       if (self->out_.front().first.capacity() <= kBufSize)
                           self->spare_ = std::move(self->out_.front().first);
                       self->out_.pop_front();
                       if (then) then();
                       self->WriteNext();
                   });
}

void Conn::Refuse(const std::string& line) {
    closeAfterWrite_ = true;
    Send(line);
}

void Conn::Close() {
    if (phase == Phase::Closed) return;
    phase = Phase::Closed;
    stream_->Close();
    out_.clear();
    events_.OnClosed(*this);
    // The partner gets what is already on its way, then its end closes too.
    if (auto partner = partner_.lock(); partner && partner->phase != Phase::Closed) {
        partner->closeAfterWrite_ = true;
        if (!partner->writing_) partner->Close();
    }
}

void Conn::Pipe(const std::shared_ptr<Conn>& a, const std::shared_ptr<Conn>& b) {
    a->phase = b->phase = Phase::Piped;
    a->partner_ = b;
    b->partner_ = a;
    if (!a->in_.empty()) b->Send(std::move(a->in_));
    if (!b->in_.empty()) a->Send(std::move(b->in_));
    a->in_.clear();
    b->in_.clear();
    a->Read();
    b->Read();
}

void Conn::Sweep(double now) {
    if (phase == Phase::Closed) return;
    if ((phase == Phase::Starting || phase == Phase::Hello) && now > helloBy_) return Close();
    if (writingSince_ >= 0 && now - writingSince_ > limits_.writeStallSeconds) return Close();
    if (pausedUntil_ >= 0 && now >= pausedUntil_) {
        pausedUntil_ = -1;
        // A piped read resumes only once the partner has taken the last bytes.
        if (phase != Phase::Piped || !partner_.lock() || partner_.lock()->out_.empty()) Read();
    }
}

}  // namespace vx::relay
