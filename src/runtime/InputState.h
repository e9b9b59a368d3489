#pragma once

// The keys and mouse buttons held down, as the window procedure last saw them.
class InputState {
public:
    static constexpr int kKeyCount = 256;

    InputState();
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    void Reset();
    void SetMouseX(int x) { mouseX = x; }
    void SetMouseY(int y) { mouseY = y; }
    void SetLeftButton(bool down) { leftButton = down; }
    void SetRightButton(bool down) { rightButton = down; }
    // Codes outside 0 .. 255 come only from posted messages; they are ignored.
    void SetKey(unsigned long long code, bool down);
    bool IsKeyDown(unsigned long long code) const;
    // True when the key is down, or went down since the last look at it even if it
    // is up again: a tap whose press and release were both handled between two
    // looks (a script's key, a slow frame) still counts, once.
    bool TakeKeyPress(unsigned long long code);

    int GetMouseX() const { return mouseX; }
    int GetMouseY() const { return mouseY; }
    bool IsLeftButtonDown() const { return leftButton; }
    bool IsRightButtonDown() const { return rightButton; }

private:
    int mouseX;
    int mouseY;
    bool leftButton;
    bool rightButton;
    bool* keys;
    bool* pressed; // went down since the last TakeKeyPress of the key
};
