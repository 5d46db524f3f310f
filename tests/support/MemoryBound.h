#pragma once

#include <QFile>

#include <sys/resource.h>

// Bounds the memory this process may take, while it lives, to what it takes now and `more` bytes besides: a
// read that never ends (an endless device read whole) fails at the bound within a moment, and the test with
// it, rather than taking the machine's memory. Where the bound cannot be set, the case runs without it.
class MemoryBound {
public:
    explicit MemoryBound(qint64 more) {
        const qint64 now = dataBytes();
        if (now < 0 || ::getrlimit(RLIMIT_DATA, &m_previous) != 0)
            return;
        rlimit bound = m_previous;
        bound.rlim_cur = rlim_t(now + more);
        if (m_previous.rlim_cur != RLIM_INFINITY && m_previous.rlim_cur < bound.rlim_cur)
            return; // bounded tighter already
        m_set = ::setrlimit(RLIMIT_DATA, &bound) == 0;
    }
    ~MemoryBound() {
        if (m_set)
            ::setrlimit(RLIMIT_DATA, &m_previous);
    }
    MemoryBound(const MemoryBound&) = delete;
    MemoryBound& operator=(const MemoryBound&) = delete;

private:
    // The process's data size as the bound counts it (VmData), in bytes; -1 when unknown.
    static qint64 dataBytes() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("VmData:"))
                return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        return -1;
    }

    rlimit m_previous{};
    bool m_set = false;
};
