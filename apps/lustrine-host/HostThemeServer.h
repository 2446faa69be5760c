#pragma once
// A theme server of the runner's own, on 127.0.0.1, so that the theme
// centre's server tab has themes to show without the maker's server: three
// themes (one with two sub-themes and two accessories), preview pictures
// drawn here, small theme packages, and the ban query answered "not
// blocked". --serve-themes starts it and points the container's client
// configuration (Documents/Lustrine/api.json) at it before the host starts.

#include <memory>
#include <string>

class HostThemeServer {
public:
    HostThemeServer();
    ~HostThemeServer();
    HostThemeServer(const HostThemeServer&) = delete;
    HostThemeServer& operator=(const HostThemeServer&) = delete;

    /// False, with the reason, when no port could be bound.
    bool start(std::string* error);
    /// "http://127.0.0.1:<port>".
    std::string baseURL() const;
    /// Writes the client configuration into the container (made when missing).
    bool writeClientConfig(const std::string& containerRoot, std::string* error) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
