"""A sound server of its own for a browser that needs one before its audio runs: PulseAudio with
a null sink, in a private runtime folder, reached by the socket that `environment` names."""
import os
import shutil
import subprocess
import tempfile
import time


class NullSink:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="horunema-pulse.")
        self.socket = os.path.join(self.folder, "native")
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.folder, HOME=self.folder)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
             "-L", "module-null-sink", "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("PulseAudio did not start")
            time.sleep(0.01)
        self.environment = {"PULSE_SERVER": "unix:" + self.socket, "XDG_RUNTIME_DIR": self.folder}

    def close(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
