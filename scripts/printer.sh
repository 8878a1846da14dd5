# Sourced by the test script: the CUPS PDF printer "PDF" as the system's default printer, which Wine
# lists as its printers. A printed job lands as a PDF in ~/PDF.
nv_start_printer() {
  local sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    "${sudo_cmd[@]}" cupsd || true
    local i
    for i in $(seq 1 200); do
      lpstat -r 2>/dev/null | grep -q "is running" && break
      sleep 0.1
    done
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    "${sudo_cmd[@]}" lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null || true
  fi
  lpstat -d 2>/dev/null | grep -q ": PDF$" || "${sudo_cmd[@]}" lpadmin -d PDF 2>/dev/null || true
  # The print tests say which job found no printer; say here already why.
  lpstat -p PDF >/dev/null 2>&1 || echo "printer.sh: the CUPS PDF printer could not be set up (is cups-pdf installed and cupsd running?)" >&2
}
