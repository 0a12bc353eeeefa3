#pragma once

#include <functional>
#include <map>
#include <memory>

#include "bench/links/exchange_record.h"

namespace shell {

// Everyone told of each exchange the window's link session ends: the monitor's reply
// times, the send history, a recording, a batch run's verdicts. A listener stays
// until its subscription goes away; a subscription may outlive the listeners (a
// child object of the window goes after the window's own members).
class ExchangeListeners {
public:
    using Listener = std::function<void(const links::ExchangeRecord&)>;

private:
    struct State {
        std::map<int, Listener> listeners;
        int nextId = 1;
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<State> state, int id) : state_(std::move(state)), id_(id) {}
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept
        {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
                id_ = other.id_;
            }
            return *this;
        }
        ~Subscription() { Reset(); }

    private:
        void Reset()
        {
            if (const auto state = state_.lock()) state->listeners.erase(id_);
            state_.reset();
        }
        std::weak_ptr<State> state_;
        int id_ = 0;
    };

    [[nodiscard]] Subscription Add(Listener listener)
    {
        const int id = state_->nextId++;
        state_->listeners.emplace(id, std::move(listener));
        return Subscription(state_, id);
    }

    void Notify(const links::ExchangeRecord& record) const
    {
        for (const auto& [id, listener] : state_->listeners) listener(record);
    }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace shell
