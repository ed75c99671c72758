#pragma once
// Hands objects made on the message thread to the audio thread and takes them back to be freed there,
// without the audio thread ever waiting or freeing: one slot for the next object, one for the object the
// audio thread is done with. post, collect and clear belong to the message thread (clear only while the
// audio thread does not run); take and retire to the audio thread.

#include <atomic>
#include <memory>

namespace brisel
{

template <typename T>
class RealtimeHandover
{
public:
    ~RealtimeHandover() { clear(); }

    /** Offers next to the audio thread; one it has not taken yet is freed instead. Also frees what the
        audio thread retired. */
    void post(std::unique_ptr<T> next)
    {
        collect();
        delete incoming.exchange(next.release());
    }

    /** Frees what the audio thread retired. */
    void collect() { delete retired.exchange(nullptr); }

    /** Frees both slots. */
    void clear()
    {
        collect();
        delete incoming.exchange(nullptr);
    }

    /** The posted object, now the audio thread's, or null when there is none or the retired slot is
        still full (so that retire always finds room). No allocation, no lock. */
    T* take() noexcept
    {
        if (retired.load() != nullptr)
            return nullptr;
        return incoming.exchange(nullptr);
    }

    /** Gives an object back to be freed on the message thread; call at most once per take. */
    void retire(T* done) noexcept { retired.store(done); }

private:
    std::atomic<T*> incoming{nullptr};
    std::atomic<T*> retired{nullptr};
};

} // namespace brisel
