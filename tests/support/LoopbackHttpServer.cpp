/*
 * Runs a blocking socket server on one background thread. Run accepts a connection, Serve reads
 * and records the request, takes a copy of the configured answer and then hangs up, waits or sends
 * it, and Run closes the connection. The mutex guards the answer, the recorded requests and the
 * stop flag, which the test's thread shares with the server's. Each deliberate wait goes through
 * WaitUnlessStopping, so the destructor can cut it short.
 */
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quill {

namespace {

constexpr size_t maxRequestBytes = 4 * 1024 * 1024;
constexpr int pollMilliseconds = 20;

void SetSocketTimeouts(int fd) {
    // The limit holds for each single recv or send, not for the whole request.
    timeval limit{2, 0}; // a stuck client cannot hold the server thread for long
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The value of the Content-Length header in `head`, 0 when there is none.
size_t ContentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a header line. Lowercasing keeps the
    // length, so the position found also fits the original text.
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return static_cast<size_t>(std::strtoull(head.c_str() + at + std::strlen("\r\ncontent-length:"), nullptr, 10));
}

// Reads the request head and the body its Content-Length announces.
bool ReadRequest(int fd, HttpRequest& request) {
    std::string bytes;
    char chunk[4096];
    size_t headEnd = std::string::npos, wanted = 0;
    while (bytes.size() < maxRequestBytes) {
        // The head is searched for until its blank line arrives, then the total size is fixed
        // once. With the blank line at 40 and a Content-Length of 5, wanted is 49 and the body
        // starts at 44. The head is passed on with its last line break.
        if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos)
            wanted = headEnd + 4 + ContentLength(bytes.substr(0, headEnd + 2));
        if (headEnd != std::string::npos && bytes.size() >= wanted)
            break;
        ssize_t count = recv(fd, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the client closed early and a negative count includes the receive timeout;
        // either way the incomplete request is dropped.
        if (count <= 0)
            return false;
        bytes.append(chunk, static_cast<size_t>(count));
    }
    if (headEnd == std::string::npos)
        return false;
    request.RequestLine = bytes.substr(0, bytes.find("\r\n"));
    request.Body = bytes.substr(headEnd + 4, wanted - headEnd - 4);
    return true;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end
        // the test program. A send may take only part of the bytes, hence the loop.
        ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false; // the client went away (for example after cutting off an oversize body)
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

std::string ResponseText(const HttpAnswer& answer) {
    std::string text = "HTTP/1.1 " + std::to_string(answer.Status) + (answer.Status < 300 ? " OK" : " Error") + "\r\n";
    text += "Content-Type: application/json\r\n";
    if (answer.SendLength)
        text += "Content-Length: " + std::to_string(answer.Body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    return text + answer.Body;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(HttpAnswer initial) : answer(std::move(initial)) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "loopback server could not start: " << std::strerror(errno);
        return;
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The flag is set under the mutex so that a waiter cannot miss the wake-up between testing
        // it and going to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The thread exists only if the start succeeded. It is joined before the listener is closed,
    // because Run still polls that descriptor.
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
        close(listener);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void LoopbackHttpServer::SetAnswer(HttpAnswer next) {
    std::lock_guard lock(mutex);
    answer = std::move(next);
}

HttpAnswer LoopbackHttpServer::CurrentAnswer() {
    std::lock_guard lock(mutex);
    return answer;
}

bool LoopbackHttpServer::WaitUnlessStopping(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    // wait_for returns the flag's value, so the result is true when the full delay passed and
    // false as soon as the server is stopping. A delay of zero just tests the flag.
    return !wake.wait_for(lock, delay, [this] { return stopping; });
}

void LoopbackHttpServer::Run() {
    // Polling with a short period keeps shutdown simple: the loop sees `stopping` within 20 ms.
    while (WaitUnlessStopping(std::chrono::milliseconds(0))) {
        pollfd ready{listener, POLLIN, 0};
        // Covers both a timeout and an error; either way the loop goes back to test the stop flag.
        if (poll(&ready, 1, pollMilliseconds) <= 0)
            continue;
        int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        SetSocketTimeouts(connection);
        Serve(connection);
        close(connection);
    }
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex);
    return received;
}

void LoopbackHttpServer::Serve(int connection) {
    HttpRequest request;
    if (!ReadRequest(connection, request))
        return;
    {
        std::lock_guard lock(mutex);
        received.push_back(std::move(request));
    }
    // Counted after it is stored, so a test that sees a count of n finds at least n entries in
    // Requests.
    ++requests;
    // Works on a copy: SetAnswer during the delay or the drip does not change this response, and
    // the mutex is not held while sending.
    HttpAnswer current = CurrentAnswer();
    if (current.HangUp)
        return;
    if (current.Delay.count() > 0 && !WaitUnlessStopping(current.Delay))
        return;
    Answer(connection, current);
}

void LoopbackHttpServer::Answer(int connection, const HttpAnswer& current) {
    std::string text = ResponseText(current);
    if (current.DripInterval.count() == 0) {
        SendAll(connection, text);
        return;
    }
    for (char byte : text)
        if (!SendAll(connection, std::string_view(&byte, 1)) || !WaitUnlessStopping(current.DripInterval))
            return;
}

} // namespace quill
