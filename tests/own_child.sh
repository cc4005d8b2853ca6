# Whether PID is still a child of this script: an ended child's number is
# free at once (bash reaps it unasked) and may belong to anyone's process.
ours() {
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    s=${s##*) }
    set -- $s
    [ "$2" = "$$" ]
}
