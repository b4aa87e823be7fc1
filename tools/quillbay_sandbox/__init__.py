"""Quillbay instances in a sandbox network, for the end-to-end tests, the demo and the benchmarks.

- `sandbox`: the network of namespaces (scripts/netns) and the instances that run inside it;
- `nodes`: instances on X displays of their own, driven through standard input;
- `images`: the pictures they copy;
- `scenario`: a unittest fixture that runs a class's tests in order over one sandbox.

Nothing here reaches a real network: every host is a namespace that the sandbox makes itself
(10.77.0.0/24), and nothing is attached to this machine's own interfaces.

Scripts outside this folder import it after putting the project's tools/ folder on `sys.path`.
"""
